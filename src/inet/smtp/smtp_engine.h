// The engine of the SMTP client component: one connection to a mail server,
// kept open between actions; each action (connect and greet, send a
// message, QUIT, EXPN, VRFY, a raw command) runs to completion inside
// SetProp(kAction) while every event of the thread keeps running. Every
// command and reply line is reported through OnPITrail.
//
// Header values (From, SendTo, Cc, BCc, ReplyTo, Date, Subject) are stored
// folded; MessageText is stored as given and dot-stuffed on the wire only.
#pragma once

#include "inet/pi_directions.h"
#include "inet/protocol_engine.h"
#include "net/net_msg.h"

#include <memory>
#include <string>

namespace orv {

enum TnetsmtpActions : int {
    smtpIdle = 0,
    smtpConnect = 1,
    smtpDisconnect = 2,
    smtpSend = 3,
    smtpResetHeaders = 4,
    smtpExpand = 5,
    smtpVerify = 6,
    smtpSendToTerminalAndEmail = 7,
    smtpSendToTerminalOrEmail = 8,
    smtpSendToTerminalOnly = 9,
};

// The component's own codes.
enum : int {
    kErrSmtpRefused = 161,
    kErrSmtpConnection = 162, // events only
    kErrSmtpNoSender = 164,
    kErrSmtpNoRecipient = 165,
    kErrSmtpBusy = 166,
    kErrSmtpCantOpenFile = 302,
    kErrSmtpReadFile = 6,
};

class netSmtpEngine : public netProtocolEngine {
public:
    // The engine's own action: send the Command text (not an action of the component).
    static constexpr int kCommandAction = 10;

    enum PropId : int {
        kAction = 1,
        kEhloMode = 2,
        kAttachedFile = 3,
        kBCc = 4,
        kCc = 5,
        kCommand = 6,
        kDate = 7,
        kFrom = 8,
        kHeloName = 9,
        kLastReply = 10,
        kLocalHost = 11,
        kMailPort = 12,
        kMailServer = 13,
        kFoldWidth = 14,
        kMessageText = 15,
        kExtraHeaders = 16,
        kReplyTo = 17,
        kSocketHandle = 18,
        kSubject = 19,
        kSendTo = 20,
        kWinsockInfo = 21,
        kWinsockLoaded = 22,
        kWinsockMaxDatagramSize = 23,
        kWinsockMaxSockets = 24,
        kWinsockPath = 25,
        kWinsockStatus = 26,
    };
    enum EventId : int {
        kOnEndTransfer = 1,   // none
        kOnError = 2,         // ErrorCode, Description
        kOnExpand = 3,        // Address
        kOnPITrail = 4,       // Direction (TPIDirections), Message
        kOnStartTransfer = 5, // none
        kOnTransfer = 6,      // BytesTransferred
    };

    static std::unique_ptr<netSmtpEngine> Create(void* owner, EngineCallback callback);
    static void GlobalInit();
    static netWinsockState& Winsock();

    PropValue GetProp(int id, int index) override;
    int SetProp(int id, int index, const PropValue& value) override;

    netMsg& Connection() override { return connection_; }
    const netMsg& Connection() const override { return connection_; }

private:
    netSmtpEngine(void* owner, EngineCallback callback);

    class SmtpConnection : public netMsg {
    public:
        explicit SmtpConnection(netSmtpEngine& engine);

    protected:
        int OnConnected(int code, const std::string& text) override;
        int OnDisconnected(int code, const std::string& text) override;
        int OnError(int code, const std::string& text) override;
        int Progress(int64_t count) override;

    private:
        netSmtpEngine& engine_;
    };

    int applyProp(int id, const PropValue& value);
    int runAction(int action, const std::string& command);
    int connectAndGreet();
    int ensureConnected();
    int disconnect();
    int command(std::string_view cmd, std::string_view arg);
    int sendMessage(const char* verb);
    int sendRecipients(const std::string& list, bool strict);
    int sendBody(int fileFd);
    int sendFile(int fd);
    void reset();
    void closeConnection();
    void trail(TPIDirections direction, std::string_view message);

    SmtpConnection connection_;
    uint8_t action_ = 0;
    bool body_ = false; // the message text or file is being sent
    int32_t ehloMode_ = -1;
    uint16_t foldWidth_ = 72;
    int64_t fileRead_ = 0;
    std::string attachedFile_, bcc_, cc_, date_, from_, heloName_, lastReply_, messageText_, extraHeaders_,
        replyTo_, subject_, sendTo_;
};

} // namespace orv
