// TnetSMTP: the mail-sending component. Set MailServer, From, SendTo (and
// Subject, MessageText, ...), then Action := smtpSend: the component
// connects and greets the server if needed, sends the message and returns,
// keeping the connection for the next message; smtpDisconnect says QUIT.
// Every command and reply line is reported through OnPITrail. A failure
// throws EnetSMTP ("161: 550 No such user"). Texts are bytes.
//
// Handlers may set Action := smtpIdle (the running action stops with
// "301: Interrupted.") or destroy the component; any other action from a
// handler gives 166.
#pragma once

#include "inet/smtp/smtp_engine.h"
#include "net/enet_base.h"
#include "net/tnet_core.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class EnetSMTP : public EnetBase {
public:
    using EnetBase::EnetBase;
};

class TnetSMTP : public TnetCore {
public:
    using TStrings = std::vector<std::string>;

    TnetSMTP(); // throws EnetSMTP(-1, ...) when the engine cannot be created
    ~TnetSMTP() override;

    // Events, in the order of their ids.
    using TNotifyEvent = std::function<void(TnetSMTP* Sender)>;
    using TErrorEvent = std::function<void(TnetSMTP* Sender, int ErrorCode, const std::string& Description)>;
    using TExpandEvent = std::function<void(TnetSMTP* Sender, const std::string& Address)>;
    using TPITrailEvent = std::function<void(TnetSMTP* Sender, TPIDirections Direction, const std::string& Message)>;
    using TTransferEvent = std::function<void(TnetSMTP* Sender, int BytesTransferred)>;

    TNotifyEvent OnEndTransfer;
    TErrorEvent OnError;       // 162 connection failures; 161 a refused BCc address
    TExpandEvent OnExpand;     // each address of an EXPN reply
    TPITrailEvent OnPITrail;   // command (0), reply (1) and status (2) lines
    TNotifyEvent OnStartTransfer;
    TTransferEvent OnTransfer; // bytes of the message text or file sent so far

    // Published properties. The lists are the component's own: fill them
    // through the getters; the setters copy the lines given.
    TnetsmtpActions Action() const;
    void SetAction(TnetsmtpActions a);
    TStrings& BCc();          // addresses, never written into the message
    void SetBCc(const TStrings& lines);
    TStrings& Cc();
    void SetCc(const TStrings& lines);
    std::string Date() const;
    void SetDate(const std::string& v);
    std::string From() const; // the sender
    void SetFrom(const std::string& v);
    std::string LastReply() const; // the last reply line (after smtpVerify, its answer)
    void SetLastReply(const std::string& v) { SetReadOnly(v); }
    std::string LocalHost() const;
    void SetLocalHost(const std::string& v) { SetReadOnly(v); }
    std::string MailServer() const;
    void SetMailServer(const std::string& v); // a name or dotted address
    TStrings& MessageText();
    void SetMessageText(const TStrings& lines);
    std::string ReplyTo() const;
    void SetReplyTo(const std::string& v);
    std::string Subject() const;
    void SetSubject(const std::string& v);
    TStrings& SendTo();
    void SetSendTo(const TStrings& lines);
    std::string WinsockInfo() const;
    void SetWinsockInfo(const std::string& v) { SetReadOnly(v); }
    bool WinsockLoaded() const;
    void SetWinsockLoaded(bool on);
    std::string WinsockStatus() const;
    void SetWinsockStatus(const std::string& v) { SetReadOnly(v); }

    // Public members (not published).
    int MailPort() const; // 25 unless set
    void SetMailPort(int port); // low 16 bits
    // The time-out of every wait of an action in milliseconds (0, the
    // default, waits without end); an action that runs out stops with 301.
    void SetTimeout(uint32_t ms);
    uint32_t Timeout() const;

protected:
    [[noreturn]] void ThrowException(int code, const std::string& text) const override;

private:
    static int EventCallback(void* owner, int eventId, const std::vector<EventArg>& args);
    netSmtpEngine& engine() const { return static_cast<netSmtpEngine&>(*engine_); }

    TStrings bcc_, cc_, messageText_, extraHeaders_, sendTo_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
