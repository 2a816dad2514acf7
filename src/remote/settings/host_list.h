// The list of remote hosts the Preferences dialog edits: host names sorted
// without regard to case, each with its record (a thostrecordobj).
#pragma once

#include "remote/settings/host_file_record.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

// Owns one copy of a host record.
class thostrecordobj {
public:
    explicit thostrecordobj(const HostFileRecord& record) : Record(record) {}
    HostFileRecord Record;
};

class HostList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Name(int index) const { return entries_.at(static_cast<size_t>(index)).name; }
    thostrecordobj& Object(int index) const { return *entries_.at(static_cast<size_t>(index)).object; }
    std::vector<std::string> Names() const;

    // The index of the name, compared without regard to case; -1 if absent.
    int IndexOf(const std::string& name) const;

    // Adds the record under its host name at its sorted place and returns
    // its index. A name already in the list (whatever its case) is not
    // added again: the index of the entry there is returned.
    int Add(const HostFileRecord& record);
    void Delete(int index);
    void Clear() { entries_.clear(); }

    // Rebuilds the list from a host file (empty when the file is missing)
    // and returns the number of damaged records left out.
    size_t LoadFromFile(const std::string& path);
    // Rewrites the host file from the list, in list order.
    void SaveToFile(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<thostrecordobj> object;
    };
    std::vector<Entry> entries_;
};

// The order of the list: names compared byte by byte after folding the case
// of single-byte (Latin-1) letters.
int CompareHostNames(const std::string& a, const std::string& b);

} // namespace orv
