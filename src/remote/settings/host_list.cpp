/*
 * Keeps entries sorted by CompareHostNames, so IndexOf and Add can binary-search with lower_bound.
 * Each entry owns its thostrecordobj through a unique_ptr. LoadFromFile clears the list and
 * re-adds every record, so names repeated in the file (ignoring case) keep only the first.
 * SaveToFile writes in the list's sorted order.
 */
#include "remote/settings/host_list.h"

#include "platform/text/latin1_case.h"

#include <algorithm>

namespace orv {

int CompareHostNames(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Cast to unsigned char so bytes above 127 sort after ASCII instead of as negative values;
        // "abc" against "ABD" gives -1 at c < d.
        const auto x = static_cast<unsigned char>(Latin1Lower(a[i]));
        const auto y = static_cast<unsigned char>(Latin1Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // On a common prefix the shorter name sorts first: "Cam" comes before "camera".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<std::string> HostList::Names() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_)
        names.push_back(e.name);
    return names;
}

int HostList::IndexOf(const std::string& name) const
{
    // lower_bound returns the first entry not below the name; only that entry can equal it.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), name, [](const Entry& e, const std::string& n) {
        return CompareHostNames(e.name, n) < 0;
    });
    if (at == entries_.end() || CompareHostNames(at->name, name) != 0)
        return -1;
    return static_cast<int>(at - entries_.begin());
}

int HostList::Add(const HostFileRecord& record)
{
    const std::string name = record.HostName();
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), name, [](const Entry& e, const std::string& n) {
        return CompareHostNames(e.name, n) < 0;
    });
    const int index = static_cast<int>(at - entries_.begin());
    // For a duplicate, the existing entry and its record stay and the new record is dropped.
    if (at != entries_.end() && CompareHostNames(at->name, name) == 0)
        return index;
    // Inserting at the lower_bound position keeps the vector sorted; later indexes shift up by
    // one.
    entries_.insert(at, Entry{name, std::make_unique<thostrecordobj>(record)});
    return index;
}

void HostList::Delete(int index)
{
    // An index outside 0..Count()-1 is ignored.
    if (index >= 0 && index < Count())
        entries_.erase(entries_.begin() + index);
}

size_t HostList::LoadFromFile(const std::string& path)
{
    size_t damaged = 0;
    std::vector<HostFileRecord> records = LoadHostFile(path, &damaged);
    // Cleared only after the load returns, so a load that throws leaves the old list intact.
    Clear();
    for (const HostFileRecord& record : records)
        Add(record);
    return damaged;
}

void HostList::SaveToFile(const std::string& path) const
{
    std::vector<HostFileRecord> records;
    records.reserve(entries_.size());
    for (const Entry& e : entries_)
        records.push_back(e.object->Record);
    SaveHostFile(path, records);
}

} // namespace orv
