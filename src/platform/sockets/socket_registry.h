// Per-socket state shared by the socket calls and WSAAsyncSelect: what phase
// a socket is in and which one-shot notifications are armed. Internal to the
// socket layer.
#pragma once

#include "platform/sockets/winsock.h"

namespace orv::ws::detail {

enum class Phase { Idle, Connecting, Connected, Failed, Listening };

void registerSocket(SOCKET s, Phase phase);
void unregisterSocket(SOCKET s); // stops notifications; before the descriptor closes
bool isKnown(SOCKET s);
void setPhase(SOCKET s, Phase phase);

// connect() on a selected socket: the outcome is reported as FD_CONNECT.
bool isSelected(SOCKET s);
void connectStarted(SOCKET s);
void connectFinishedAtOnce(SOCKET s, int wsaError);

// recv re-arms FD_READ. A reset (or other hard error) of the connection,
// whether recv or the close detection saw it first, is kept: FD_CLOSE
// carries it, and every later recv that finds no data reports it again.
void recvCalled(SOCKET s);
void connectionFailed(SOCKET s, int wsaError);
int connectionError(SOCKET s);
// A would-block or partial send re-arms FD_WRITE.
void sendBlocked(SOCKET s);
// accept re-arms FD_ACCEPT on the listening socket.
void acceptCalled(SOCKET listener);

} // namespace orv::ws::detail
