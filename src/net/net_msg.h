// The reply-line layer under the text protocol engines (HTTP, SMTP, FTP):
// it turns the asynchronous connection into lock-step exchanges, "send one
// command line, wait for one reply line", and waits for connects, sends
// that would block and the peer's close. Every wait runs the thread's
// events in steps of at most 10 ms, so the program keeps running meanwhile.
//
// Each operation returns 0 or an error code; 301 means the wait stopped:
// an interrupt, the time-out, the application or the worker thread ending,
// or the connection dropping while a reply was awaited.
//
// An action of an engine runs several operations. BeginAction starts one:
// it forgets an earlier interrupt and starts the time-out. An interrupt
// asked for during the action (from an event handler, say) is kept until
// the next BeginAction: every later operation of the action returns 301,
// so an interrupted action never ends as a success with data cut short.
//
// The object must outlive the operations it runs: events fired inside the
// waits must not destroy it (the engines defer their destruction until
// their action has returned).
#pragma once

#include "net/net_socket.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The layer's own codes.
enum : int {
    kErrBadCommandText = 303, // a command or argument holding CR or LF
};

// The longest reply line kept; a longer one ends the wait with 200.
inline constexpr size_t kMaxReplyLength = 64 * 1024;

class netMsg : public netSocket {
public:
    explicit netMsg(netWinsockState& winsock);
    ~netMsg() override; // closes the local file

    // Starts an action: forgets any interrupt and starts the time-out.
    void BeginAction();
    // True when the running action was asked to stop (interrupted, or a
    // wait step stopped on the interrupt).
    bool ActionInterrupted() const { return InterruptRequested() || Interrupted(); }

    // Requests an interrupt: the running or next wait stops with 301.
    void Interrupt() { RequestInterrupt(); }
    // Connects to the remote host and port (0 at once when connected) and
    // waits for the outcome: 0, or the connect's Winsock code.
    int Connect();
    // Closes a connection and waits until it is down.
    int Disconnect();
    // Waits until the peer closes: the disconnect code (0 for a clean
    // close); 0 at once when not connected.
    int WaitDisconnect();
    // Sends every byte, waiting through sends that would block; Progress is
    // told the bytes sent so far at each wait.
    int SendData(std::string_view bytes);
    // Sends command [+ " " + argument] + eol and waits for one reply line.
    // An empty command sends nothing and only waits (a server's greeting).
    // A command or argument holding CR or LF is refused with 303 before
    // anything is sent.
    int SendCommand(std::string_view command, std::string_view argument, std::string_view eol);
    // 303 with its text when the command or argument holds CR or LF (a line
    // break would smuggle a second command past the reply count); else 0.
    int CheckCommandText(std::string_view command, std::string_view argument);
    // command [+ " " + argument] + eol.
    static std::string CommandLine(std::string_view command, std::string_view argument, std::string_view eol);
    // Waits for the next reply line (taken from what is already buffered
    // first); the line is Reply() without its end of line.
    int WaitReply();

    const std::string& Reply() const { return reply_; }
    void ClearReply() { reply_.clear(); }
    bool ReplyPending() const { return replyPending_; }
    // Hold on: after each complete line no more data is taken until the
    // next wait (one line per WaitReply). Off: data flows freely.
    bool Hold() const { return hold_; }
    void SetHold(bool on) { hold_ = on; }
    int ConnectResult() const { return connectResult_; }
    int DisconnectResult() const { return disconnectResult_; }

    // The local file of a transfer: its name, and the open file (closed at
    // every disconnect).
    std::string LocalFile;
    bool LocalFileOpen() const { return localFd_ >= 0; }
    // Creates (or empties) LocalFile for writing; false when it cannot.
    bool CreateLocalFile();
    // Writes every byte; false on a failure.
    bool WriteLocalFile(std::string_view bytes);
    void CloseLocalFile();

protected:
    // Told the bytes sent so far whenever SendData must wait; a non-zero
    // result stops the send with that code.
    virtual int Progress(int64_t count);
    // Asked at every step of WaitReply; a non-zero result ends the wait
    // with that code.
    virtual int Check();

    // The hooks of the connection; engines that override them call these.
    int OnConnected(int code, const std::string& text) override;
    int OnDisconnected(int code, const std::string& text) override;
    int OnDataIn(std::string_view bytes, bool eol) override;
    int OnError(int code, const std::string& text) override;

private:
    // One wait step of 10 ms: 0 to go on, 301 when the wait must stop.
    int waitStep();
    // A read pass through the notification path, in case one was lost.
    void forceReceive();

    std::string reply_;
    bool replyPending_ = false;
    bool hold_ = true;
    bool connectArrived_ = false;
    bool disconnectArrived_ = false;
    int connectResult_ = 0;
    int disconnectResult_ = 0;
    int replyError_ = 0; // 200 when a reply line outgrew the cap
    int receiveError_ = 0; // a failed read (a reset) before the close
    int localFd_ = -1;
};

} // namespace orv
