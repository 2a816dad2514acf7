// The sixteen user-defined ("extra") functions of a camera: 770-byte entries
// back to back, the same in a camera's record and in a camera-type record.
// An entry says whether its button is enabled, its caption and hint, and
// the URL it calls (or browses to).
#pragma once

#include "remote/settings/record_fields.h"

#include <cstdint>
#include <string>

namespace orv {

struct UserFunctionLayout {
    static constexpr int Count = 16;
    static constexpr size_t EntrySize = 770;
    static constexpr size_t kSize = EntrySize * Count;
    // The fields of one entry, from its start.
    static constexpr BoolField Enabled{0};
    static constexpr StringField Name{1, 255};   // the button's caption
    static constexpr StringField Hint{257, 255};
    static constexpr BoolField Browse{513};      // browse to the URL instead of calling it
    static constexpr StringField Url{514, 255};
};

struct UserFunction {
    bool enabled = false;
    std::string name;
    std::string hint;
    bool browse = false;
    std::string url;
    friend bool operator==(const UserFunction&, const UserFunction&) = default;
};

class UserFunctionTable : public FixedRecord<UserFunctionLayout::kSize> {
public:
    using L = UserFunctionLayout;

    UserFunctionTable() = default;
    // The kSize bytes at data.
    static UserFunctionTable FromBytes(const uint8_t* data);

    // Entry n (1..16); any other n reads as an empty entry.
    UserFunction Entry(int n) const;
    // Writes entry n (1..16; any other n is ignored). A flag or text that
    // already reads as given keeps its bytes, so an entry written back as
    // it was read stays byte for byte the same.
    void SetEntry(int n, const UserFunction& function);
};

} // namespace orv
