// Per-socket state shared by the socket calls and WSAAsyncSelect: what phase
// a socket is in and which one-shot notifications are armed. Internal to the
// socket layer.
#pragma once

#include "platform/sockets/winsock.h"

#include <atomic>
#include <cstdint>

namespace orv::ws::detail {

// Counts one system call of the layer (SystemCallCount).
inline std::atomic<uint64_t> systemCalls{0};
inline void countCall() { systemCalls.fetch_add(1, std::memory_order_relaxed); }

enum class Phase { Idle, Connecting, Connected, Failed, Listening };

void registerSocket(SOCKET s, Phase phase);
void unregisterSocket(SOCKET s); // stops notifications; before the descriptor closes
bool isKnown(SOCKET s);
void setPhase(SOCKET s, Phase phase);

// connect() on a selected socket: the outcome is reported as FD_CONNECT.
bool isSelected(SOCKET s);
void connectStarted(SOCKET s);
void connectFinishedAtOnce(SOCKET s, int wsaError);

// recv re-arms FD_READ (a recv that filled its buffer may have left data,
// which is looked at again); an error taken from the socket when its close
// was detected is handed to the next recv once (a reset stays visible).
void recvCalled(SOCKET s, bool filledBuffer);
int takePendingError(SOCKET s);
// The peer's end was seen with no data before it (and no error): a receive
// returns 0 without asking the system.
bool knownAtEnd(SOCKET s);
// A would-block or partial send re-arms FD_WRITE.
void sendBlocked(SOCKET s);
// accept re-arms FD_ACCEPT on the listening socket (after one that took a
// connection, whether another waits is looked at again).
void acceptCalled(SOCKET listener, bool tookOne);

} // namespace orv::ws::detail
