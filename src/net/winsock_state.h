// The Winsock state shared by all connection objects of one engine kind:
// a reference count, the status texts and limits, the library name, and the
// table of socket functions. While no reference is held the table holds
// placeholders that fail without doing anything, so every socket call then
// fails with 10093 (Winsock not loaded yet).
#pragma once

#include "platform/sockets/winsock.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace orv {

struct WinsockApi {
    ws::SOCKET (*socket)(int, int, int);
    int (*bind)(ws::SOCKET, uint32_t, uint16_t);
    int (*listen)(ws::SOCKET, int);
    ws::SOCKET (*accept)(ws::SOCKET, uint32_t*, uint16_t*);
    int (*connect)(ws::SOCKET, uint32_t, uint16_t);
    int (*send)(ws::SOCKET, const void*, int, int);
    int (*recv)(ws::SOCKET, void*, int, int);
    int (*closesocket)(ws::SOCKET);
    int (*setsockopt)(ws::SOCKET, int, int, const void*, int);
    int (*getsockopt)(ws::SOCKET, int, int, void*, int*);
    int (*getsockname)(ws::SOCKET, uint32_t*, uint16_t*);
    int (*getpeername)(ws::SOCKET, uint32_t*, uint16_t*);
    uint32_t (*inet_addr)(const char*);
    std::string (*inet_ntoa)(uint32_t);
    int (*gethostbyname)(const char*, uint32_t*);
    int (*gethostname)(char*, int);
    int (*WSAAsyncSelect)(ws::SOCKET, TargetHandle, uint32_t, long);
    int (*WSAGetLastError)();
    void (*WSASetLastError)(int);
    int (*WSAIsBlocking)();
    int (*WSACancelBlockingCall)();
    int (*WSAStartup)(uint16_t, ws::WSADATA*);
    int (*WSACleanup)();
    int (*WSARecv)(ws::SOCKET, const ws::WSABUF*, int, int);
};

inline constexpr const char* kDefaultWinsockPath = "WSOCK32.DLL";

class netWinsockState {
public:
    netWinsockState() : netWinsockState(RealApi()) {}
    // A state whose loaded calls are the given table instead of the socket
    // layer's (tests wrap one call to make it fail).
    explicit netWinsockState(const WinsockApi& calls) : calls_(&calls) { GlobalInit(); }

    // The socket layer's calls.
    static const WinsockApi& RealApi();

    // Back to the start: nothing held, status "Down", the default name.
    void GlobalInit();

    // Takes one reference (starting the layer for it); false on failure,
    // with the reason in Info().
    bool Load();
    // Gives one reference back; the last one puts the placeholders back.
    void Unload();

    const WinsockApi& api() const { return *api_; }
    int RefCount() const;
    std::string Info() const;
    std::string Status() const;
    uint16_t MaxSockets() const;
    uint16_t MaxDatagramSize() const;
    std::string Path() const;
    void SetPath(const std::string& path); // at most 200 characters; empty restores the default

private:
    mutable std::mutex lock_;
    ws::WSADATA data_;
    uint16_t refCount_ = 0;
    std::string path_;
    const WinsockApi* calls_; // in use while a reference is held
    const WinsockApi* api_;
};

} // namespace orv
