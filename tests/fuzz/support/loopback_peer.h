// The far end of the connections a fuzz target's code under test makes on
// 127.0.0.1 (or takes, for a server), played on the same thread: the peer
// acts at every pass of the event loop (a zero-interval timer), so the
// client's own waits drive it and nothing sleeps.
//
// A connection runs a script: once the client has sent `waitForBytes`, the
// pieces go one after another, each only when the client has taken the one
// before (its socket holds nothing unread) or, with PerLine, once the client
// has sent one more line; a client that takes nothing for a while (8 passes
// of the event loop in which no connection made progress, 64 with PerLine)
// or has closed gets the next piece anyway; an empty piece waits for
// nothing. After the last piece the peer closes its sending side
// (or resets), reads on until the client closes and then closes.
#pragma once

#include <QObject>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace orvfuzz {

class LoopbackPeer : public QObject {
public:
    enum class Pace { Consumed, PerLine };
    enum class Ending { Close, Reset };
    struct Script {
        size_t waitForBytes = 0;
        std::vector<std::string> pieces;
        Pace pace = Pace::Consumed;
        Ending ending = Ending::Close;
    };

    // listen: accept connections on a port of 127.0.0.1 (else only connectTo).
    explicit LoopbackPeer(bool listen = true);
    ~LoopbackPeer() override;
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t port() const { return port_; }
    // A script of more pieces than this sends the rest as its last piece:
    // each piece costs event-loop passes, and a few thousand tiny ones would
    // make any input look like a hang.
    static constexpr size_t kMaxPieces = 128;

    // The script of the next connection accepted; one accepted without a
    // script is closed at once.
    void expect(Script script);
    // Opens a connection to a local port, running the script.
    void connectTo(uint16_t port, Script script);

    size_t connections() const { return connections_.size(); }
    // What the client sent on connection i.
    const std::string& received(size_t i) const;
    // True when every connection is closed.
    bool finished() const;

private:
    struct Connection;
    void timerEvent(QTimerEvent*) override;
    void acceptPending();
    void step(Connection& c);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::deque<Script> scripts_;
    std::vector<std::unique_ptr<Connection>> connections_;
    int timer_ = 0;
};

} // namespace orvfuzz
