// A Winsock-shaped socket layer over POSIX sockets.
//
// Sockets are non-blocking and close-on-exec from birth; send never raises
// SIGPIPE. Every call reports failure as SOCKET_ERROR (or INVALID_SOCKET) and
// leaves a Winsock error code for WSAGetLastError (per thread), so that the
// codes users see in texts ("... 10061 ...") are the familiar ones.
//
// WSAAsyncSelect posts notifications to a MessageTarget with Winsock's
// one-shot rules (see async_select.cpp). Addresses are IPv4 in network byte
// order; ports are given in host byte order.
#pragma once

#include "platform/message_target.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv::ws {

using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;
inline constexpr uint32_t kAddrNone = 0xFFFFFFFFu; // inet_addr's "not an address"

// Notification events (the low word of a notification's long parameter).
enum : uint16_t {
    FD_READ = 0x01,
    FD_WRITE = 0x02,
    FD_OOB = 0x04,
    FD_ACCEPT = 0x08,
    FD_CONNECT = 0x10,
    FD_CLOSE = 0x20,
};

// Winsock error codes used by the layer and its users.
enum : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092,
    WSANOTINITIALISED = 10093,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

// errno and getaddrinfo results as Winsock codes.
int WinsockErrorFromErrno(int err);
int WinsockErrorFromResolver(int eai, int err);

int WSAGetLastError();
void WSASetLastError(int code);

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, uint32_t addr, uint16_t port);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, uint32_t* addr, uint16_t* port);
int connect(SOCKET s, uint32_t addr, uint16_t port);
int send(SOCKET s, const void* buf, int len, int flags);
int recv(SOCKET s, void* buf, int len, int flags);
// One buffer of a receive into several.
struct WSABUF {
    char* buf;
    int len;
};
// Receives into the buffers in turn with one system call (what does not fit
// one goes on into the next); otherwise as recv: the bytes received, 0 at the
// peer's end, SOCKET_ERROR with the code.
int WSARecv(SOCKET s, const WSABUF* buffers, int count, int flags);
int closesocket(SOCKET s);
int setsockopt(SOCKET s, int level, int name, const void* value, int len);
int getsockopt(SOCKET s, int level, int name, void* value, int* len);
int getsockname(SOCKET s, uint32_t* addr, uint16_t* port);
int getpeername(SOCKET s, uint32_t* addr, uint16_t* port);

// A dotted address (or its shorter classic forms); kAddrNone when the text
// is not one.
uint32_t inet_addr(const char* text);
std::string inet_ntoa(uint32_t addr);
// The first IPv4 address of a host name; SOCKET_ERROR with a 11001-11004
// code when it cannot be resolved. Blocks while the resolver works.
int gethostbyname(const char* name, uint32_t* addr);
int gethostname(char* buf, int len);

// What gethostbyname asks for a name that is not empty: 0 and the address,
// or a 11001-11004 code. The system's resolver unless replaced: a test counts
// lookups or answers names of its own. Returns the resolver it replaces (an
// empty one puts the system's back).
using HostResolver = std::function<int(const char* name, uint32_t* addr)>;
HostResolver SetHostResolver(HostResolver resolver);

// The start-up information of the layer (there is nothing to start).
struct WSADATA {
    uint16_t wVersion = 0;
    uint16_t wHighVersion = 0;
    std::string szDescription;
    std::string szSystemStatus;
    uint16_t iMaxSockets = 0;
    uint16_t iMaxUdpDg = 0;
};
int WSAStartup(uint16_t version, WSADATA* data);
int WSACleanup();
// Name look-ups are plain blocking calls: nothing to cancel.
int WSAIsBlocking();
int WSACancelBlockingCall();

// The system calls this layer has made so far, in every thread: sockets,
// connects, sends, receives, options, closes and the readiness set's own
// calls. Cheap enough to count always; measurements read it.
uint64_t SystemCallCount();

// Asks for notifications of the given events (FD_* mask) as message msg to
// the target; mask 0 stops them. Pending notifications of an earlier
// selection (or of a closed socket) are recognised as stale.
int WSAAsyncSelect(SOCKET s, TargetHandle target, uint32_t msg, long events);

// A notification's long parameter: event in the low word, error in the high
// word, and the selection's generation above the low 32 bits.
inline uint16_t WSAGETSELECTEVENT(LPARAM l) { return static_cast<uint16_t>(l & 0xFFFF); }
inline uint16_t WSAGETSELECTERROR(LPARAM l) { return static_cast<uint16_t>((l >> 16) & 0xFFFF); }
// A long parameter for s's current selection (for notifications posted by
// the socket's own user, such as a re-read request).
LPARAM WSAMakeSelectReply(SOCKET s, uint16_t event, uint16_t error);
// True when l belongs to s's current selection (not to an earlier one, nor
// to a closed socket whose descriptor number was reused).
bool WSAIsCurrentNotification(SOCKET s, LPARAM l);

} // namespace orv::ws
