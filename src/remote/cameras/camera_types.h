// The camera-type definitions of the program folder: the first record of
// every "*.CDF" file, at most 600, found by lower-cased type name.
#pragma once

#include "remote/cameras/camera_type_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

class CameraTypeList {
public:
    static constexpr size_t MaxTypes = 600;

    // Replaces the list by the types of every file of `folder` whose name
    // ends in ".CDF" (any case), in name order. A file shorter than a record
    // gives the bytes it has, zero-filled; one that cannot be opened is
    // skipped. Throws std::runtime_error("Too many camera defs") at the
    // 601st file.
    void Load(const std::string& folder);

    size_t Count() const { return records_.size(); }
    // Index of the type with this name (compared lower-cased), or -1.
    int Find(std::string_view name) const;
    const CameraTypeRecord& At(size_t index) const { return records_.at(index); }
    // The lower-cased type names, in the order of the records.
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::vector<CameraTypeRecord> records_;
};

} // namespace orv
