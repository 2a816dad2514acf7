// Settings record "EXTRA" (264 bytes): the base folder of the client's files
// and the main window's state at close.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of EXTRA. Bytes not named here are carried unchanged.
struct ExtraLayout {
    static constexpr size_t kSize = 264;
    static constexpr StringField DataFolder{0, 255};
    static constexpr Int32Field WindowState{260};
};

class ExtraRecord : public FixedRecord<ExtraLayout::kSize> {
public:
    using L = ExtraLayout;
    static constexpr const char* kValueName = "EXTRA";

    // All zero.
    ExtraRecord() = default;

    // Base folder of the client's files; empty = the program's folder.
    std::string DataFolder() const { return get<L::DataFolder>(); }
    void SetDataFolder(std::string_view v) { set<L::DataFolder>(v); }

    // Main window state at close.
    enum : int32_t { kStateNormal = 0, kStateMinimised = 1, kStateMaximised = 2 };
    int32_t WindowState() const { return get<L::WindowState>(); }
    void SetWindowState(int32_t v) { set<L::WindowState>(v); }
};

} // namespace orv
