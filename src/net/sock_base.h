// The base of every connection object: its hidden message target (where
// socket notifications arrive), its last-error text, its hold on the Winsock
// state, the interrupt and time-out state, and the wait step with which the
// protocol layers wait for an answer while everything else keeps running.
#pragma once

#include "net/winsock_state.h"
#include "platform/message_target.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv {

// The notification message of the connection objects.
inline constexpr uint32_t kSocketMessage = 1125;

// Fixed texts of the error recorder.
inline constexpr int kErrInterrupted = 301;
inline constexpr int kErrOutOfMemory = 200;

class netSockBase {
public:
    // Creates the hidden target; with load, takes a Winsock reference at once.
    explicit netSockBase(netWinsockState& winsock, bool load = true);
    // Uses another object's hidden target (a listener's, shared by the
    // connections it accepted) instead of creating one; the target stays
    // its owner's.
    netSockBase(netWinsockState& winsock, TargetHandle sharedWindow, bool load);
    virtual ~netSockBase(); // releases Winsock, destroys the hidden target
    netSockBase(const netSockBase&) = delete;
    netSockBase& operator=(const netSockBase&) = delete;

    // Last-error text; null when none.
    const char* LastError() const { return hasError_ ? error_.c_str() : nullptr; }
    void ClearError() { hasError_ = false; error_.clear(); }
    // Sets the text unconditionally (an operation's own text).
    void SetErrorText(const std::string& text);
    // The error recorder: 0 clears nothing and sets no text; 301 and 200 set
    // their fixed texts; any other code sets its Winsock text unless an
    // operation already set one. Returns the code.
    int SetError(int code);

    TargetHandle Window() const { return windowHandle_; }

    // A token that turns false when the object is destroyed: code that calls
    // out (events may destroy the object) checks it before touching members.
    std::shared_ptr<const bool> AliveToken() const { return alive_; }

    // Time-out of the waits in milliseconds (0 = none).
    uint32_t Timeout = 0;
    // Sets the deadline of the waits from now (none when Timeout is 0).
    void StartTimeout();
    // Moves a deadline that has not passed yet to Timeout from now: a wait
    // that sees progress goes on.
    void RestartTimeout();
    // A wait has stopped on the deadline since StartTimeout.
    bool TimedOut() const { return timedOut_; }

    // One step of a wait: dispatches what is waiting (or waits at most
    // waitMs for something and dispatches it); returns 1 to go on waiting,
    // 0 to stop: interrupt ("Interrupted"), application terminated, the
    // calling worker thread asked to stop (QThread::requestInterruption,
    // "Interrupted"), target gone, object destroyed, deadline passed
    // ("Timeout."). The loop around it should hold a WaitScope.
    int WaitStep(TargetHandle window, uint32_t waitMs);
    void DoEvents(uint32_t waitMs) { WaitStep(Window(), waitMs); }

    // Interrupt: the running or next wait step stops.
    void RequestInterrupt() { interruptRequest_ = true; }
    bool InterruptRequested() const { return interruptRequest_; }
    void ClearInterruptRequest() { interruptRequest_ = false; }
    bool Interrupted() const { return interrupted_; }
    // Forgets an interrupt, requested or already consumed by a wait step.
    void ClearInterrupt()
    {
        interruptRequest_ = false;
        interrupted_ = false;
    }

    // Winsock hold and status.
    virtual int SetWinsockLoaded(bool load);
    bool GetWinsockLoaded() const { return winsockHeld_; }
    std::string GetWinsockInfo() const { return winsock_.Info(); }
    std::string GetWinsockStatus() const { return winsock_.Status(); }
    uint16_t GetWinsockMaxSockets() const { return winsock_.MaxSockets(); }
    uint16_t GetWinsockMaxDatagramSize() const { return winsock_.MaxDatagramSize(); }
    std::string GetWinsockPath() const { return winsock_.Path(); }
    void SetWinsockPath(const std::string& path) { winsock_.SetPath(path); }

    // The local address given by ResolveLocalAddress in dotted form, else
    // the machine's host name.
    virtual std::string GetLocalHost();
    // Resolves a name or dotted address as the local address (empty = 0).
    virtual int ResolveLocalAddress(const std::string& text);
    uint32_t LocalAddress() const { return localAddress_; }

protected:
    // Handles a message of the hidden target; the default does nothing.
    virtual intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l);

    const WinsockApi& api() const { return winsock_.api(); }
    netWinsockState& winsockState() const { return winsock_; }
    // True when giving back this object's hold ends the layer for all.
    bool HoldsLastWinsockReference() const { return winsockHeld_ && winsock_.RefCount() == 1; }
    // Resolves a host text like a remote host: dotted first, then by name.
    int ResolveAddress(const std::string& text, uint32_t& address);

private:
    class HiddenWindow;

    netWinsockState& winsock_;
    std::unique_ptr<HiddenWindow> window_;
    TargetHandle windowHandle_ = 0;
    std::shared_ptr<bool> alive_;
    std::string error_;
    bool hasError_ = false;
    uint32_t deadline_ = 0;
    bool winsockHeld_ = false;
    uint32_t localAddress_ = 0;
    bool interruptRequest_ = false;
    bool interrupted_ = false;
    bool timedOut_ = false;
};

} // namespace orv
