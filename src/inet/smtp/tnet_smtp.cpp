/*
 * Wraps netSmtpEngine as a component. Property accessors read and write engine values by id. The
 * address and text lists are kept here as line vectors and joined into engine text. Engine events
 * come back through EventCallback, which calls the std::function members. SetAction pushes the
 * lists to the engine, runs the action there and then reads changed values back; the shared alive_
 * flag lets it notice when a handler has destroyed the component in the meantime.
 */
#include "inet/smtp/tnet_smtp.h"

#include "inet/smtp/smtp_text.h"

namespace orv {

namespace {
using E = netSmtpEngine;
}

TnetSMTP::TnetSMTP()
{
    // this is the owner pointer that EventCallback later receives and casts back.
    engine_ = E::Create(this, &TnetSMTP::EventCallback);
    if (!engine_)
        RaiseError(-1, "Orvalen net SMTP: Error creating component");
}

// Clears the shared alive flag before the engine is destroyed. A SetAction still on the stack
// holds its own copy of that flag and so can see the object is gone.
TnetSMTP::~TnetSMTP()
{
    *alive_ = false;
    netProtocolEngine::Destroy(std::move(engine_));
}

void TnetSMTP::ThrowException(int code, const std::string& text) const { throw EnetSMTP(code, text); }

int TnetSMTP::EventCallback(void* owner, int eventId, const std::vector<EventArg>& args)
{
    auto* self = static_cast<TnetSMTP*>(owner);
    // args.at throws std::out_of_range if the engine passes fewer arguments than an event reads.
    auto code = [&](size_t i) { return static_cast<int>(args.at(i).value); };
    auto text = [&](size_t i) { return std::string(args.at(i).bytes); };
    // Each handler is copied first: it may destroy the component.
    switch (eventId) {
    case E::kOnEndTransfer:
        if (auto h = self->OnEndTransfer)
            h(self);
        break;
    case E::kOnError:
        if (auto h = self->OnError)
            h(self, code(0), text(1));
        break;
    case E::kOnExpand:
        if (auto h = self->OnExpand)
            h(self, text(0));
        break;
    case E::kOnPITrail:
        if (auto h = self->OnPITrail)
            h(self, static_cast<TPIDirections>(code(0)), text(1));
        break;
    case E::kOnStartTransfer:
        if (auto h = self->OnStartTransfer)
            h(self);
        break;
    case E::kOnTransfer:
        if (auto h = self->OnTransfer)
            h(self, static_cast<int>(args.at(0).value));
        break;
    // Unknown event ids are ignored, and the result is always 0.
    default:
        break;
    }
    return 0;
}

TnetsmtpActions TnetSMTP::Action() const { return static_cast<TnetsmtpActions>(GetInt(E::kAction)); }

void TnetSMTP::SetAction(TnetsmtpActions a)
{
    netEngine* e = engine_.get();
    // Without an engine, the action is dropped without an error.
    if (!e)
        return;
    // The lists are pushed here because the getters hand out references. Edits made through BCc()
    // and the other getters reach the engine only at the next action or list setter.
    auto set = [&](int id, const std::string& value) {
        if (const int rc = e->SetProp(id, 0, value))
            RaiseError(rc);
    };
    set(E::kBCc, JoinAddressLines(bcc_));
    set(E::kCc, JoinAddressLines(cc_));
    set(E::kMessageText, ListText(messageText_));
    set(E::kExtraHeaders, ListText(extraHeaders_));
    set(E::kSendTo, JoinAddressLines(sendTo_));
    // The engine may free itself when this component is destroyed by a
    // handler during the action: nothing is touched after that.
    auto alive = alive_;
    // alive was copied beforehand so the flag outlives this object if a handler destroys it during
    // the action.
    const int rc = e->SetProp(E::kAction, 0, int64_t{a});
    if (!*alive)
        return;
    if (rc != 0)
        RaiseError(rc);
    // The message text stays as the caller gave it (it is stuffed on the
    // wire only); emptied values empty their lists.
    if (GetText(E::kBCc).empty())
        bcc_.clear();
    if (GetText(E::kCc).empty())
        cc_.clear();
    // Extra headers are always reloaded from the engine text. The other lists are only cleared,
    // and only when the engine emptied their value.
    extraHeaders_ = ListLines(GetText(E::kExtraHeaders));
    if (GetText(E::kSendTo).empty())
        sendTo_.clear();
    if (GetText(E::kMessageText).empty())
        messageText_.clear();
}

TnetSMTP::TStrings& TnetSMTP::BCc() { return bcc_; }
TnetSMTP::TStrings& TnetSMTP::Cc() { return cc_; }
TnetSMTP::TStrings& TnetSMTP::MessageText() { return messageText_; }
TnetSMTP::TStrings& TnetSMTP::SendTo() { return sendTo_; }

void TnetSMTP::SetBCc(const TStrings& lines)
{
    bcc_ = lines;
    SetValue(E::kBCc, JoinAddressLines(bcc_));
}

void TnetSMTP::SetCc(const TStrings& lines)
{
    cc_ = lines;
    SetValue(E::kCc, JoinAddressLines(cc_));
}

void TnetSMTP::SetMessageText(const TStrings& lines)
{
    // The engine is set before the list, so if SetValue throws, MessageText keeps its old lines.
    SetValue(E::kMessageText, ListText(lines));
    messageText_ = lines;
}

void TnetSMTP::SetSendTo(const TStrings& lines)
{
    sendTo_ = lines;
    SetValue(E::kSendTo, JoinAddressLines(sendTo_));
}

std::string TnetSMTP::Date() const { return GetText(E::kDate); }
void TnetSMTP::SetDate(const std::string& v) { SetValue(E::kDate, v); }
std::string TnetSMTP::From() const { return GetText(E::kFrom); }
void TnetSMTP::SetFrom(const std::string& v) { SetValue(E::kFrom, v); }
std::string TnetSMTP::LastReply() const { return GetText(E::kLastReply); }
std::string TnetSMTP::LocalHost() const { return GetText(E::kLocalHost); }
std::string TnetSMTP::MailServer() const { return GetText(E::kMailServer); }
void TnetSMTP::SetMailServer(const std::string& v) { SetValue(E::kMailServer, v); }
std::string TnetSMTP::ReplyTo() const { return GetText(E::kReplyTo); }
void TnetSMTP::SetReplyTo(const std::string& v) { SetValue(E::kReplyTo, v); }
std::string TnetSMTP::Subject() const { return GetText(E::kSubject); }
void TnetSMTP::SetSubject(const std::string& v) { SetValue(E::kSubject, v); }
std::string TnetSMTP::WinsockInfo() const { return GetText(E::kWinsockInfo); }
bool TnetSMTP::WinsockLoaded() const { return GetFlag(E::kWinsockLoaded); }
void TnetSMTP::SetWinsockLoaded(bool on) { SetValue(E::kWinsockLoaded, int64_t{on}); }
std::string TnetSMTP::WinsockStatus() const { return GetText(E::kWinsockStatus); }
int TnetSMTP::MailPort() const { return static_cast<int>(GetInt(E::kMailPort)); }
// Only the low 16 bits are kept: 65561 becomes 25 and -1 becomes 65535.
void TnetSMTP::SetMailPort(int port) { SetValue(E::kMailPort, int64_t{port & 0xFFFF}); }

void TnetSMTP::SetTimeout(uint32_t ms)
{
    if (engine_)
        engine().SetTimeout(ms);
}

uint32_t TnetSMTP::Timeout() const { return engine_ ? engine().GetTimeout() : 0; }

} // namespace orv
