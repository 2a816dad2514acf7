/*
 * Reads and writes the host file as fixed-size records placed back to back. LoadHostFile reads
 * whole records, keeps those that IsSound accepts and counts the rest. SaveHostFile joins the
 * records into one buffer and replaces the file in a single step. CopyReservedFrom carries the
 * trailing reserved bytes across a re-save.
 */
#include "remote/settings/host_file_record.h"

#include "platform/files/atomic_file.h"
#include "platform/files/path_text.h"
#include "platform/text/windows1252.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace orv {

void HostFileRecord::CopyReservedFrom(const HostFileRecord& other)
{
    // Copies from byte 1028 to the end, 524 bytes, and leaves the named fields alone.
    std::copy(other.bytes().begin() + L::kReservedOffset, other.bytes().end(), bytes().begin() + L::kReservedOffset);
}

bool HostFileRecord::IsSound() const
{
    for (const StringField& text : {L::HostName, L::Address, L::UserName, L::Password}) {
        // The length byte is read raw because the field's read clamps it to the capacity, which
        // would hide an overlong length.
        const uint8_t length = bytes()[text.offset];
        if (length > text.capacity)
            return false;
        // The characters sit at offset+1 up to offset+length; a length of 3 checks three bytes.
        for (size_t i = 1; i <= length; ++i)
            if (IsWindows1252ControlByte(bytes()[text.offset + i]))
                return false;
    }
    return Port() >= 0 && Port() <= 65535;
}

std::string DamagedHostRecordsText(const std::string& path, size_t damaged)
{
    // A count of 1 gives "record"; any other count, including 0, gives "records".
    return "\"" + path + "\" holds " + std::to_string(damaged) + " damaged host record" + (damaged == 1 ? "" : "s")
           + "; left out of the list";
}

std::vector<HostFileRecord> LoadHostFile(const std::string& path, size_t* damaged)
{
    // Reset first, so a missing file also reports zero.
    if (damaged)
        *damaged = 0;
    std::vector<HostFileRecord> records;
    QFile file(PathToQString(path));
    if (!file.exists())
        return records;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file \"" + path + "\". " + file.errorString().toStdString());
    // Integer division drops a trailing partial record: a 3,200-byte file gives 2 records (3,104
    // bytes) and its last 96 bytes are never read.
    const qint64 count = file.size() / static_cast<qint64>(HostFileRecord::kSize);
    // Checked before reserve, so an oversized file is refused before any allocation.
    if (count > static_cast<qint64>(kMaxHostRecords))
        throw std::runtime_error("The file \"" + path + "\" holds more than " + std::to_string(kMaxHostRecords)
                                 + " hosts: it is damaged");
    records.reserve(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        HostFileRecord record;
        auto& bytes = record.bytes();
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()), HostFileRecord::kSize);
        // The count came from the file size, so each read should return a whole record; a shorter
        // read is an error.
        if (got != static_cast<qint64>(HostFileRecord::kSize))
            throw std::runtime_error("Read error on file \"" + path + "\". " + file.errorString().toStdString());
        if (record.IsSound())
            records.push_back(record);
        else if (damaged)
            ++*damaged;
    }
    return records;
}

void SaveHostFile(const std::string& path, const std::vector<HostFileRecord>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * HostFileRecord::kSize);
    // Vector order becomes file order.
    for (const HostFileRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(record.bytes().data()), HostFileRecord::kSize);
    ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace orv
