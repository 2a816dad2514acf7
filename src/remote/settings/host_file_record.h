// One remote host of "hosts.dat" (1,552 bytes): its name (the key), address,
// port and login. The file holds the records back to back, no header.
#pragma once

#include "remote/settings/record_fields.h"

#include <string>
#include <vector>

namespace orv {

// Byte layout of a host record. Bytes 1028..1551 are reserved: never read,
// carried unchanged.
struct HostFileLayout {
    static constexpr size_t kSize = 1552;
    static constexpr StringField HostName{0, 255};
    static constexpr StringField Address{256, 255};
    static constexpr Int32Field Port{512};
    static constexpr StringField UserName{516, 255};
    static constexpr StringField Password{772, 255};
    static constexpr size_t kReservedOffset = 1028;
};

class HostFileRecord : public FixedRecord<HostFileLayout::kSize> {
public:
    using L = HostFileLayout;

    // All zero: a new host's reserved bytes are zero.
    HostFileRecord() = default;

    // The name shown in the host list; the key of the entry.
    std::string HostName() const { return get<L::HostName>(); }
    void SetHostName(std::string_view v) { set<L::HostName>(v); }

    // Host name or dotted address.
    std::string Address() const { return get<L::Address>(); }
    void SetAddress(std::string_view v) { set<L::Address>(v); }

    int32_t Port() const { return get<L::Port>(); }
    void SetPort(int32_t v) { set<L::Port>(v); }

    std::string UserName() const { return get<L::UserName>(); }
    void SetUserName(std::string_view v) { set<L::UserName>(v); }

    // Stored as typed (not scrambled).
    std::string Password() const { return get<L::Password>(); }
    void SetPassword(std::string_view v) { set<L::Password>(v); }

    // Takes the reserved bytes of another record (a host saved over an
    // older entry of the same name keeps what the older one carried).
    void CopyReservedFrom(const HostFileRecord& other);

    // False for a damaged record: a text whose length passes its slot or
    // that holds a control character, or a port outside 0..65535 (0 is
    // shown as the usual port).
    bool IsSound() const;
};

// The host file in the program folder.
inline constexpr const char* HostFileName = "hosts.dat";

// At most this many records are read; a larger file is refused as damaged.
inline constexpr size_t kMaxHostRecords = 10000;

// The sound records of a host file in file order; damaged ones are left out
// and counted in *damaged (when given). A missing file gives none; a
// trailing partial record is ignored. A file that cannot be read, or holds
// more than kMaxHostRecords, raises std::runtime_error naming it.
std::vector<HostFileRecord> LoadHostFile(const std::string& path, size_t* damaged = nullptr);

// The report of the damaged records a load left out.
std::string DamagedHostRecordsText(const std::string& path, size_t damaged);

// Writes the records whole, replacing the file (never left torn; private to
// the user, as it holds passwords). Failure raises FileError naming the file.
void SaveHostFile(const std::string& path, const std::vector<HostFileRecord>& records);

} // namespace orv
