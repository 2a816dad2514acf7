#include "net/socket_map.h"

namespace orv {

namespace {

// The probe sequence of a handle: start at handle mod 997 and step by
// (handle mod 991) + 1; 997 is prime, so every entry is visited once.
struct Probe {
    explicit Probe(uint32_t handle)
        : index(handle % SocketMap::kEntries), step(handle % 991 + 1) {}
    void next() { index = (index + step) % SocketMap::kEntries; }
    uint32_t index;
    uint32_t step;
};

} // namespace

void SocketMap::Reset() { entries_.fill(Entry{kEmpty, 0}); }

int SocketMap::locate(uint32_t handle) const
{
    if (handle == kEmpty || handle == kDeleted)
        return -1; // the marks are never sockets
    Probe p(handle);
    for (int i = 0; i < kEntries; ++i, p.next()) {
        const Entry& e = entries_[p.index];
        if (e.handle == kEmpty)
            return -1;
        if (e.handle == handle)
            return static_cast<int>(p.index);
    }
    return -1;
}

int SocketMap::Find(ws::SOCKET s, uint16_t& connectionId) const
{
    const int i = locate(static_cast<uint32_t>(s));
    if (i < 0)
        return kNotFound;
    connectionId = entries_[static_cast<size_t>(i)].connectionId;
    return kOk;
}

int SocketMap::Add(ws::SOCKET s, uint16_t connectionId)
{
    const uint32_t handle = static_cast<uint32_t>(s);
    if (handle == kEmpty || handle == kDeleted)
        return kFull; // cannot be stored
    // The handle is looked for along the whole sequence, past deleted
    // entries, before the first free entry takes it.
    int freeEntry = -1;
    Probe p(handle);
    for (int i = 0; i < kEntries; ++i, p.next()) {
        const Entry& e = entries_[p.index];
        if (e.handle == handle)
            return kDuplicate;
        if (e.handle == kDeleted && freeEntry < 0)
            freeEntry = static_cast<int>(p.index);
        if (e.handle == kEmpty) {
            if (freeEntry < 0)
                freeEntry = static_cast<int>(p.index);
            break;
        }
    }
    if (freeEntry < 0)
        return kFull;
    entries_[static_cast<size_t>(freeEntry)] = Entry{handle, connectionId};
    return kOk;
}

int SocketMap::Remove(ws::SOCKET s)
{
    const int i = locate(static_cast<uint32_t>(s));
    if (i < 0)
        return kNotFound;
    entries_[static_cast<size_t>(i)].handle = kDeleted;
    return kOk;
}

} // namespace orv
