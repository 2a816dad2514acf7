/*
 * Implements the connection base: a hidden message target that hands each message to the owning
 * object's WindowMessage, the error recorder, the Winsock hold, address resolution and the wait
 * step. Protocol layers call StartTimeout and then loop on WaitStep until it returns 0. Each step
 * pumps messages, so any handler may run inside it, including one that destroys this object; the
 * alive flag is therefore copied before pumping and checked after. The destructor clears that flag
 * before anything else, so every token held elsewhere sees the destruction.
 */
#include "net/sock_base.h"

#include "net/error_text.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/message_pump.h"

#include <QThread>

namespace orv {

// The hidden target: hands its messages to the connection object. The object
// may be destroyed by a handler while one of its messages is being handled;
// nothing here touches it afterwards.
class netSockBase::HiddenWindow : public MessageTarget {
public:
    explicit HiddenWindow(netSockBase* owner) : owner_(owner) {}

protected:
    LRESULT windowProc(uint32_t msg, WPARAM w, LPARAM l) override
    {
        return owner_ ? owner_->WindowMessage(msg, w, l) : 0;
    }

private:
    netSockBase* owner_;
};

netSockBase::netSockBase(netWinsockState& winsock, bool load)
    : winsock_(winsock), window_(std::make_unique<HiddenWindow>(this)), alive_(std::make_shared<bool>(true))
{
    windowHandle_ = window_->handle();
    if (load)
        SetWinsockLoaded(true);
}

// With a shared target, window_ stays null, so the destructor's reset destroys nothing and the
// listener's target lives on.
netSockBase::netSockBase(netWinsockState& winsock, TargetHandle sharedWindow, bool load)
    : winsock_(winsock), windowHandle_(sharedWindow), alive_(std::make_shared<bool>(true))
{
    if (load)
        SetWinsockLoaded(true);
}

netSockBase::~netSockBase()
{
    *alive_ = false;
    // Inside this destructor the virtual call resolves to the base version, because the derived
    // parts are already gone.
    SetWinsockLoaded(false);
    window_.reset();
}

void netSockBase::SetErrorText(const std::string& text)
{
    error_ = text;
    hasError_ = true;
}

int netSockBase::SetError(int code)
{
    if (code == 0)
        return 0;
    // The interrupt and out-of-memory texts always overwrite; other codes keep an operation's own
    // text, so SetError after "Timeout." was set leaves "Timeout." in place.
    if (code == kErrInterrupted)
        SetErrorText("Interrupted.");
    else if (code == kErrOutOfMemory)
        SetErrorText("Out of memory.");
    else if (!hasError_)
        SetErrorText(ErrorText(code));
    return code;
}

void netSockBase::StartTimeout()
{
    // Without a time-out an earlier deadline must not stop the new waits.
    deadline_ = 0;
    timedOut_ = false;
    if (Timeout != 0) {
        deadline_ = GetTickCount() + Timeout;
        // 0 means no deadline, so a sum that wraps to exactly 0 (tick 0xFFFFFF00 plus Timeout 256)
        // is moved to 1.
        if (deadline_ == 0)
            deadline_ = 1;
    }
}

void netSockBase::RestartTimeout()
{
    if (!timedOut_)
        StartTimeout();
}

int netSockBase::WaitStep(TargetHandle window, uint32_t waitMs)
{
    auto stopOnInterrupt = [this] {
        if (!interruptRequest_)
            return false;
        interruptRequest_ = false;
        interrupted_ = true;
        SetErrorText("Interrupted");
        return true;
    };
    if (stopOnInterrupt())
        return 0;
    // The copied shared pointer keeps the flag readable even if the object is destroyed during
    // PumpStep.
    std::shared_ptr<bool> alive = alive_;
    PumpStep(waitMs);
    if (!*alive)
        return 0; // destroyed by something that ran in the step
    if (Application::instance().terminated())
        return 0;
    if (!MessageTarget::exists(window))
        return 0;
    if (stopOnInterrupt())
        return 0;
    if (QThread::currentThread()->isInterruptionRequested()) {
        SetErrorText("Interrupted"); // a worker thread being stopped
        return 0;
    }
    // The signed difference survives tick wrap: with deadline 0xFFFFFFF0 and now 0x10 it is 0x20,
    // which is positive, so the deadline counts as passed.
    if (deadline_ != 0 && static_cast<int32_t>(GetTickCount() - deadline_) > 0) {
        SetErrorText("Timeout.");
        timedOut_ = true;
        return 0;
    }
    return 1;
}

int netSockBase::SetWinsockLoaded(bool load)
{
    // Load's result records whether a hold was really taken, so Unload runs only for a taken hold
    // and the shared count stays balanced.
    if (load && !winsockHeld_)
        winsockHeld_ = winsock_.Load();
    else if (!load && winsockHeld_) {
        winsock_.Unload();
        winsockHeld_ = false;
    }
    return 0;
}

std::string netSockBase::GetLocalHost()
{
    if (localAddress_ != 0)
        return api().inet_ntoa(localAddress_);
    char name[101] = {};
    if (api().gethostname(name, sizeof name) != 0)
        return ErrorText(api().WSAGetLastError());
    return name;
}

int netSockBase::ResolveAddress(const std::string& text, uint32_t& address)
{
    address = 0;
    if (text.empty())
        return 0;
    // A blocking call still in progress is cancelled before this one starts.
    if (api().WSAIsBlocking())
        api().WSACancelBlockingCall();
    // A dotted address is tried first; kAddrNone means the text is not one, and the name lookup
    // follows.
    const uint32_t dotted = api().inet_addr(text.c_str());
    if (dotted != ws::kAddrNone) {
        address = dotted;
        return 0;
    }
    uint32_t found = 0;
    if (api().gethostbyname(text.c_str(), &found) != 0) {
        const int err = api().WSAGetLastError();
        // An uninitialised layer is not reported as an error; the address stays 0.
        return err == ws::WSANOTINITIALISED ? 0 : err;
    }
    address = found;
    return 0;
}

int netSockBase::ResolveLocalAddress(const std::string& text) { return ResolveAddress(text, localAddress_); }

intptr_t netSockBase::WindowMessage(uint32_t, uintptr_t, intptr_t) { return 0; }

} // namespace orv
