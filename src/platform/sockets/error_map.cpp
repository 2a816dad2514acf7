/*
 * Translates POSIX errno values and getaddrinfo codes into the Winsock error codes the socket
 * layer reports. Several errno values share one code, and any value not listed becomes a generic
 * code rather than passing through.
 */
#include "platform/sockets/winsock.h"

#include <cerrno>
#include <netdb.h>

namespace orv::ws {

int WinsockErrorFromErrno(int err)
{
    switch (err) {
    case 0: return 0;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETDOWN: return WSAENETDOWN;
    case ENETRESET: return WSAENETRESET;
    case ECONNRESET: return WSAECONNRESET;
    // A write to a connection the peer has closed is reported to the caller as a reset.
    case EPIPE: return WSAECONNRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case EAGAIN: return WSAEWOULDBLOCK;
    // A non-blocking connect that has begun is reported as WSAEWOULDBLOCK, like any call that
    // would block.
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTCONN: return WSAENOTCONN;
    case EISCONN: return WSAEISCONN;
    // A closed or invalid descriptor is reported as not a socket.
    case EBADF: return WSAENOTSOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case EMFILE: return WSAEMFILE;
    // The per-process and the system-wide descriptor limits both map to the one Winsock code for
    // too many sockets.
    case ENFILE: return WSAEMFILE;
    case EINVAL: return WSAEINVAL;
    case EACCES: return WSAEACCES;
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINTR: return WSAEINTR;
    case ENOBUFS: return WSAENOBUFS;
    case ENOMEM: return WSAENOBUFS;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    default: return WSAEINVAL;
    }
}

int WinsockErrorFromResolver(int eai, int err)
{
    switch (eai) {
    case 0: return 0;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_FAIL: return WSANO_RECOVERY;
#ifdef EAI_NODATA
    case EAI_NODATA: return WSANO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return WSANO_DATA;
#endif
    case EAI_MEMORY: return WSAENOBUFS;
    // EAI_SYSTEM means the real failure is in errno, so the errno saved by the caller is mapped
    // instead.
    case EAI_SYSTEM: return WinsockErrorFromErrno(err);
    default: return WSANO_RECOVERY;
    }
}

} // namespace orv::ws
