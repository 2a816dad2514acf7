/*
 * Wraps the TCP server engine in an echo. Every engine event goes through onEvent, which hands it
 * to the observer first and then echoes DataIn back on its connection. Bytes a connection's socket
 * has not yet taken stay in held_. When a send would block, AcceptData is switched off for that
 * connection and turned back on once ReadyToSend has drained its bytes.
 */
#include "tcpecho/tcp_echo_server.h"

#include <stdexcept>

namespace orvtools {

namespace {
using E = orv::netTcpDaemonEngine;
}

TcpEchoServer::TcpEchoServer()
{
    engine_ = E::Create(this, [this](void*, int id, const std::vector<orv::EventArg>& args) {
        return onEvent(id, args);
    });
    if (!engine_)
        throw std::runtime_error("cannot create the TCP server engine");
}

// Resetting here ends the engine before held_, observer_ and sending_ are destroyed, since its
// callback reaches them through this.
TcpEchoServer::~TcpEchoServer() { engine_.reset(); }

int TcpEchoServer::Listen(const std::string& address, uint16_t port)
{
    // Host, then port, then listening on; the first nonzero code stops the sequence and is
    // returned.
    if (const int rc = engine_->SetProp(E::kLocalHost, 0, address))
        return rc;
    if (const int rc = engine_->SetProp(E::kLocalPort, 0, int64_t{port}))
        return rc;
    return engine_->SetProp(E::kListening, 0, int64_t{1});
}

std::string TcpEchoServer::LastError() const
{
    const char* text = engine_->GetLastError();
    return text ? text : "";
}

uint16_t TcpEchoServer::Port() const
{
    return static_cast<uint16_t>(orv::PropInt(engine_->GetProp(E::kLocalPort, 0)));
}

int TcpEchoServer::onEvent(int eventId, const std::vector<orv::EventArg>& args)
{
    if (observer_)
        observer_(eventId, args);
    switch (eventId) {
    case E::kOnConnected:
    case E::kOnDisconnected:
        // A new or closed connection starts with nothing held, so bytes left from an earlier
        // connection with the same id are never echoed.
        held_.at(static_cast<size_t>(args.at(0).value)).clear();
        break;
    case E::kOnDataIn: {
        const auto id = static_cast<uint16_t>(args.at(0).value);
        stats_.bytesIn += args.at(1).bytes.size();
        held_.at(id).append(args.at(1).bytes);
        sendHeld(id);
        break;
    }
    case E::kOnReadyToSend: {
        const auto id = static_cast<uint16_t>(args.at(0).value);
        if (!held_.at(id).empty()) {
            sendHeld(id);
            // Reading resumes only once everything held has gone; if the socket blocks again,
            // AcceptData stays off until the next ReadyToSend.
            if (held_[id].empty()) {
                ++stats_.resumed;
                engine_->SetProp(E::kAcceptData, id, int64_t{1});
            }
        }
        break;
    }
    case E::kOnError:
        ++stats_.errors;
        break;
    default:
        break;
    }
    return 0;
}

void TcpEchoServer::sendHeld(uint16_t id)
{
    std::string& held = held_[id];
    if (held.empty())
        return;
    // The bytes go through one value kept for every send: its text keeps
    // its room, so an echo allocates nothing.
    std::get<std::string>(sending_).assign(held);
    const int rc = engine_->SetProp(E::kDataToSend, id, sending_);
    if (rc == 0) {
        stats_.bytesOut += held.size();
        held.clear();
        return;
    }
    // On a partial send, with say 10 000 bytes held and 6 000 taken, the first 6 000 are counted
    // out and dropped from held_, and the other 4 000 wait.
    if (rc == orv::ws::WSAEWOULDBLOCK) {
        // The rest waits for ReadyToSend; nothing more is read meanwhile.
        const auto sent = static_cast<size_t>(orv::PropInt(engine_->GetProp(E::kBytesSent, id)));
        stats_.bytesOut += sent;
        held.erase(0, sent);
        ++stats_.wouldBlock;
        engine_->SetProp(E::kAcceptData, id, int64_t{0});
        return;
    }
    held.clear(); // the connection is failing; its close follows
}

} // namespace orvtools
