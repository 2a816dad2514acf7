/*
 * Wraps a netHttpEngine as a component: the constructor creates the engine with a static callback
 * that turns engine events into calls of the On... handlers, and each property getter or setter
 * passes through to an engine property by id. SetAction first hands the engine the extra headers
 * and then starts the action. A shared alive flag, cleared by the destructor, lets SetAction see
 * that a handler destroyed the component and return without touching it. Timeout and MaxResponse
 * go to the engine directly and read 0 when there is no engine.
 */
#include "inet/http/tnet_http.h"

namespace orv {

namespace {
using E = netHttpEngine;
}

TnetHTTP::TnetHTTP()
{
    // this is passed as the owner, and EventCallback casts it back to reach the handlers.
    engine_ = E::Create(this, &TnetHTTP::EventCallback);
    // A null engine is reported through RaiseError with code -1.
    if (!engine_)
        RaiseError(-1, "Orvalen net HTTP: Error creating component");
}

TnetHTTP::~TnetHTTP()
{
    *alive_ = false;
    // The flag is cleared before the engine goes, so a SetAction still on the stack, which holds
    // its own copy of alive_, sees the destruction once its SetProp returns.
    netProtocolEngine::Destroy(std::move(engine_));
}

// Gives the errors of this component the type EnetHTTP.
void TnetHTTP::ThrowException(int code, const std::string& text) const { throw EnetHTTP(code, text); }

int TnetHTTP::EventCallback(void* owner, int eventId, const std::vector<EventArg>& args)
{
    // owner is the this given to Create.
    auto* self = static_cast<TnetHTTP*>(owner);
    // args.at throws std::out_of_range when the engine sends fewer arguments than an event's
    // handler reads; code narrows an argument's value to int, and text builds a std::string from
    // its bytes.
    auto code = [&](size_t i) { return static_cast<int>(args.at(i).value); };
    auto text = [&](size_t i) { return std::string(args.at(i).bytes); };
    // Each handler is copied first: it may destroy the component.
    switch (eventId) {
    case E::kOnConnected:
        if (auto h = self->OnConnected)
            h(self, code(0), text(1));
        break;
    case E::kOnDisconnected:
        if (auto h = self->OnDisconnected)
            h(self, code(0), text(1));
        break;
    case E::kOnEndTransfer:
        if (auto h = self->OnEndTransfer)
            h(self, code(0));
        break;
    case E::kOnError:
        if (auto h = self->OnError)
            h(self, code(0), text(1));
        break;
    case E::kOnHeader:
        if (auto h = self->OnHeader)
            h(self, text(0), text(1));
        break;
    case E::kOnStartTransfer:
        if (auto h = self->OnStartTransfer)
            h(self, code(0));
        break;
    case E::kOnTransfer:
        // OnTransfer takes the direction, the byte count and the text at indexes 0, 1 and 2.
        if (auto h = self->OnTransfer)
            h(self, code(0), static_cast<int>(args.at(1).value), text(2));
        break;
    default:
        break;
    }
    // The engine gets 0 whatever the handler did.
    return 0;
}

TnethttpActions TnetHTTP::Action() const { return static_cast<TnethttpActions>(GetInt(E::kAction)); }

void TnetHTTP::SetAction(TnethttpActions a)
{
    // The engine may free itself when this component is destroyed by a
    // handler during the action: nothing is touched after that.
    auto alive = alive_;
    // A raw pointer, so that engine_, a member of a component that may be gone, is not read again
    // after the action.
    netEngine* e = engine_.get();
    if (!e)
        return;
    // The extra headers go in before the action so that the request uses them; a failure here is
    // raised before anything starts.
    if (const int rc = e->SetProp(E::kExtraHeaders, 0, extraHeaders_))
        RaiseError(rc);
    const int rc = e->SetProp(E::kAction, 0, int64_t{a});
    // When a handler destroyed the component, only the local copy of the flag may still be read.
    if (!*alive)
        return;
    if (rc != 0)
        RaiseError(rc);
    // Reads back what the engine holds after the action, which keeps extraHeaders_ in step for the
    // next action.
    extraHeaders_ = GetText(E::kExtraHeaders);
}

std::string TnetHTTP::Accept() const { return GetText(E::kAccept); }
void TnetHTTP::SetAccept(const std::string& v) { SetValue(E::kAccept, v); }
std::string TnetHTTP::LocalHost() const { return GetText(E::kLocalHost); }
std::string TnetHTTP::LocalFile() const { return GetText(E::kLocalFile); }
void TnetHTTP::SetLocalFile(const std::string& v) { SetValue(E::kLocalFile, v); }
std::string TnetHTTP::Password() const { return GetText(E::kPassword); }
void TnetHTTP::SetPassword(const std::string& v) { SetValue(E::kPassword, v); }
int TnetHTTP::ProxyPort() const { return static_cast<int>(GetInt(E::kProxyPort)); }
// Keeps only the low 16 bits: 70000 is stored as 4464.
void TnetHTTP::SetProxyPort(int port) { SetValue(E::kProxyPort, int64_t{port & 0xFFFF}); }
std::string TnetHTTP::ProxyServer() const { return GetText(E::kProxyServer); }
void TnetHTTP::SetProxyServer(const std::string& v) { SetValue(E::kProxyServer, v); }
std::string TnetHTTP::URL() const { return GetText(E::kURL); }
void TnetHTTP::SetURL(const std::string& v) { SetValue(E::kURL, v); }
std::string TnetHTTP::User() const { return GetText(E::kUser); }
void TnetHTTP::SetUser(const std::string& v) { SetValue(E::kUser, v); }
std::string TnetHTTP::UserAgent() const { return GetText(E::kUserAgent); }
void TnetHTTP::SetUserAgent(const std::string& v) { SetValue(E::kUserAgent, v); }
std::string TnetHTTP::WinsockInfo() const { return GetText(E::kWinsockInfo); }
bool TnetHTTP::WinsockLoaded() const { return GetFlag(E::kWinsockLoaded); }
void TnetHTTP::SetWinsockLoaded(bool on) { SetValue(E::kWinsockLoaded, int64_t{on}); }
std::string TnetHTTP::WinsockStatus() const { return GetText(E::kWinsockStatus); }

void TnetHTTP::SetTimeout(uint32_t ms)
{
    // Without an engine the setting is dropped.
    if (engine_)
        engine().SetTimeout(ms);
}

// Reads 0 when there is no engine, the same as the default of no time-out.
uint32_t TnetHTTP::Timeout() const { return engine_ ? engine().GetTimeout() : 0; }

void TnetHTTP::SetMaxResponse(uint64_t bytes)
{
    if (engine_)
        engine().SetMaxResponse(bytes);
}

uint64_t TnetHTTP::MaxResponse() const { return engine_ ? engine().GetMaxResponse() : 0; }

} // namespace orv
