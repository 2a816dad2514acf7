/*
 * Opens a blocking IPv4 listener on loopback with port 0, so the kernel picks a free port, which
 * getsockname then reads back.
 */
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvtest {

LoopbackListener::LoopbackListener(int backlog, int receiveBuffer)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (receiveBuffer > 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If bind or listen fails, port_ stays 0 while fd_ stays open.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && ::listen(fd_, backlog) == 0) {
        socklen_t len = sizeof sa;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
    }
}

LoopbackListener::~LoopbackListener() { close(); }

int LoopbackListener::accept() { return fd_ < 0 ? -1 : ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

void LoopbackListener::stopAccepting()
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void LoopbackListener::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Setting fd_ to -1 turns a second close, such as the destructor's, into a no-op, and makes
    // later accept calls return -1.
    fd_ = -1;
}

} // namespace orvtest
