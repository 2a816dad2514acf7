/*
 * Two function tables exist: the real socket calls and placeholders that only fail.
 * netWinsockState switches api_ between them as references are taken and given back, and one mutex
 * guards every field. Load starts the layer only for the first reference, asking for version 1.1
 * and accepting nothing else. Unload cleans up when the count reaches zero, and GlobalInit forces
 * the reset state directly.
 */
#include "net/winsock_state.h"

namespace orv {

namespace {

// Aggregate initialisation is positional, so the entries must follow WinsockApi's field order
// exactly.
const WinsockApi kRealApi = {
    ws::socket, ws::bind, ws::listen, ws::accept, ws::connect, ws::send, ws::recv, ws::closesocket,
    ws::setsockopt, ws::getsockopt, ws::getsockname, ws::getpeername, ws::inet_addr, ws::inet_ntoa,
    ws::gethostbyname, ws::gethostname, ws::WSAAsyncSelect, ws::WSAGetLastError, ws::WSASetLastError,
    ws::WSAIsBlocking, ws::WSACancelBlockingCall, ws::WSAStartup, ws::WSACleanup, ws::WSARecv,
};

// Placeholders: each returns its function's failure value and does nothing.
const WinsockApi kPlaceholderApi = {
    [](int, int, int) -> ws::SOCKET { return ws::INVALID_SOCKET; },
    [](ws::SOCKET, uint32_t, uint16_t) { return -1; },
    [](ws::SOCKET, int) { return -1; },
    [](ws::SOCKET, uint32_t*, uint16_t*) -> ws::SOCKET { return ws::INVALID_SOCKET; },
    [](ws::SOCKET, uint32_t, uint16_t) { return -1; },
    [](ws::SOCKET, const void*, int, int) { return -1; },
    [](ws::SOCKET, void*, int, int) { return -1; },
    [](ws::SOCKET) { return -1; },
    [](ws::SOCKET, int, int, const void*, int) { return -1; },
    [](ws::SOCKET, int, int, void*, int*) { return -1; },
    [](ws::SOCKET, uint32_t*, uint16_t*) { return -1; },
    [](ws::SOCKET, uint32_t*, uint16_t*) { return -1; },
    [](const char*) -> uint32_t { return ws::kAddrNone; },
    [](uint32_t) { return std::string(); },
    [](const char*, uint32_t*) { return -1; },
    [](char*, int) { return -1; },
    [](ws::SOCKET, TargetHandle, uint32_t, long) { return -1; },
    [] { return static_cast<int>(ws::WSANOTINITIALISED); },
    [](int) {},
    [] { return 0; },
    [] { return -1; },
    [](uint16_t, ws::WSADATA*) { return static_cast<int>(ws::WSASYSNOTREADY); },
    [] { return -1; },
    [](ws::SOCKET, const ws::WSABUF*, int, int) { return -1; },
};

} // namespace

const WinsockApi& netWinsockState::RealApi() { return kRealApi; }

void netWinsockState::GlobalInit()
{
    std::lock_guard lock(lock_);
    // calls_ is left as given at construction, so a state built on a test table keeps using it
    // after the reset.
    data_ = ws::WSADATA{};
    data_.szSystemStatus = "Down";
    refCount_ = 0;
    path_ = kDefaultWinsockPath;
    api_ = &kPlaceholderApi;
}

bool netWinsockState::Load()
{
    std::lock_guard lock(lock_);
    // The socket functions are linked in: loading them cannot fail, and a
    // reference is counted only once the layer has started for it. Once
    // started it serves every further hold as it is (each accepted
    // connection of a server takes one).
    if (refCount_ > 0) {
        ++refCount_;
        return true;
    }
    ws::WSADATA data;
    // 0x0101 asks for version 1.1. On every failure below, refCount_ stays 0 and api_ stays on the
    // placeholders, and only the description changes.
    const int rc = calls_->WSAStartup(0x0101, &data);
    if (rc == ws::WSAEINVAL || rc == ws::WSAVERNOTSUPPORTED) {
        data_.szDescription = "Version not supported.";
        return false;
    }
    if (rc != 0) {
        data_.szDescription = "Network subsystem not ready.";
        return false;
    }
    // Startup succeeded here, so WSACleanup undoes it before the version mismatch is reported.
    if (data.wVersion != 0x0101) {
        calls_->WSACleanup();
        data_.szDescription = "Incompatible Winsock version.";
        return false;
    }
    // The startup data replaces data_, so Info, Status and the limits report the running layer.
    data_ = data;
    ++refCount_;
    api_ = calls_;
    return true;
}

void netWinsockState::Unload()
{
    std::lock_guard lock(lock_);
    if (refCount_ == 0)
        return;
    // Any blocking call is cancelled on every unload, not only the last.
    calls_->WSACancelBlockingCall();
    // The status reads "Down" only once nothing holds the layer any more:
    // the other holders still use it. The layer started once ends once.
    if (--refCount_ == 0) {
        calls_->WSACleanup();
        data_.szDescription.clear();
        data_.szSystemStatus = "Down";
        // The limits drop to 0, so MaxSockets and MaxDatagramSize read 0 while unloaded.
        data_.iMaxSockets = 0;
        data_.iMaxUdpDg = 0;
        api_ = &kPlaceholderApi;
    }
}

int netWinsockState::RefCount() const
{
    std::lock_guard lock(lock_);
    return refCount_;
}

std::string netWinsockState::Info() const
{
    std::lock_guard lock(lock_);
    // The text is capped at 256 characters; Status caps its text at 128.
    return data_.szDescription.substr(0, 256);
}

std::string netWinsockState::Status() const
{
    std::lock_guard lock(lock_);
    return data_.szSystemStatus.substr(0, 128);
}

uint16_t netWinsockState::MaxSockets() const
{
    std::lock_guard lock(lock_);
    return data_.iMaxSockets;
}

uint16_t netWinsockState::MaxDatagramSize() const
{
    std::lock_guard lock(lock_);
    return data_.iMaxUdpDg;
}

std::string netWinsockState::Path() const
{
    std::lock_guard lock(lock_);
    return path_;
}

void netWinsockState::SetPath(const std::string& path)
{
    std::lock_guard lock(lock_);
    // A 250-character path keeps its first 200 characters.
    path_ = path.empty() ? std::string(kDefaultWinsockPath) : path.substr(0, 200);
}

} // namespace orv
