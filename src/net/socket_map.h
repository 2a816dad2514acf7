// Socket handle -> ConnectionId for the TCP server: a fixed table of 997
// entries with open addressing and double hashing, so that routing a socket
// notification to its connection never allocates.
#pragma once

#include "platform/sockets/winsock.h"

#include <array>
#include <cstdint>

namespace orv {

class SocketMap {
public:
    static constexpr int kEntries = 997;

    enum Result : int {
        kOk = 0,
        kFull = 1,      // Add: no free entry on the probe sequence
        kDuplicate = 2, // Add: the handle is already there
        kNotFound = 3,  // Find, Remove
    };

    SocketMap() { Reset(); }

    void Reset(); // every entry empty
    int Find(ws::SOCKET s, uint16_t& connectionId) const;
    int Add(ws::SOCKET s, uint16_t connectionId);
    int Remove(ws::SOCKET s);

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t kDeleted = 0xFFFFFFFEu;

    struct Entry {
        uint32_t handle;
        uint16_t connectionId;
    };

    // The entry holding the handle, or -1.
    int locate(uint32_t handle) const;

    std::array<Entry, kEntries> entries_;
};

} // namespace orv
