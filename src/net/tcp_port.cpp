/*
 * TnetTcpPort is the client component over netTcpPortEngine. The constructor creates the engine
 * with itself as owner and the static EventCallback as the callback. Each property accessor maps
 * to one engine property id through TnetCore's GetInt, GetText, GetFlag or SetValue, always at
 * index 0. Engine events come back through EventCallback, which unpacks the EventArg list into the
 * matching std::function member. The direct reader and DoEvents go straight to the engine's
 * connection.
 */
#include "net/tcp_port.h"

namespace orv {

namespace {
using E = netTcpPortEngine;
}

TnetTcpPort::TnetTcpPort()
{
    // Inside this constructor's body the virtual ThrowException already resolves to TnetTcpPort's,
    // so a null engine makes construction fail with EnetTcpPort(-1, text).
    engine_ = E::Create(this, &TnetTcpPort::EventCallback);
    if (!engine_)
        RaiseError(-1, "Orvalen net TcpPort: Error creating component");
}

// The engine is destroyed in the body, so it goes before this class's handler members, which are
// destroyed after the body, and before the base's engine_ pointer.
TnetTcpPort::~TnetTcpPort() { engine_.reset(); }

void TnetTcpPort::ThrowException(int code, const std::string& text) const { throw EnetTcpPort(code, text); }

int TnetTcpPort::EventCallback(void* owner, int eventId, const std::vector<EventArg>& args)
{
    // The owner is the pointer this class passed to Create, so casting it back is valid. For
    // Connected, Disconnected and Error, args holds the code at index 0 and the text at index 1.
    // args.at throws std::out_of_range if the engine sends fewer arguments.
    auto* self = static_cast<TnetTcpPort*>(owner);
    // The handler is copied first: it may destroy the component (and with
    // it the handler object) while it runs.
    switch (eventId) {
    case E::kOnConnected:
        if (auto h = self->OnConnected)
            h(self, static_cast<int>(args.at(0).value), std::string(args.at(1).bytes));
        break;
    case E::kOnDataIn:
        // The std::string is built from the view's length, so zero bytes inside the data survive
        // the copy. The copy also outlives the engine's buffer, which is only valid during the
        // call.
        if (auto h = self->OnDataIn)
            h(self, std::string(args.at(0).bytes), args.at(1).value != 0);
        break;
    case E::kOnDisconnected:
        if (auto h = self->OnDisconnected)
            h(self, static_cast<int>(args.at(0).value), std::string(args.at(1).bytes));
        break;
    case E::kOnError:
        if (auto h = self->OnError)
            h(self, static_cast<int>(args.at(0).value), std::string(args.at(1).bytes));
        break;
    case E::kOnReadyToSend:
        if (auto h = self->OnReadyToSend)
            h(self);
        break;
    default:
        break;
    }
    // Every event, handled or not, returns 0 to the engine.
    return 0;
}

std::string TnetTcpPort::EOL() const { return GetText(E::kEOL); }
void TnetTcpPort::SetEOL(const std::string& eol) { SetValue(E::kEOL, eol); }
int TnetTcpPort::InBufferSize() const { return static_cast<int>(GetInt(E::kInBufferSize)); }
void TnetTcpPort::SetInBufferSize(int n) { SetValue(E::kInBufferSize, int64_t{n}); }
bool TnetTcpPort::KeepAlive() const { return GetFlag(E::kKeepAlive); }
void TnetTcpPort::SetKeepAlive(bool on) { SetValue(E::kKeepAlive, int64_t{on}); }
bool TnetTcpPort::Linger() const { return GetFlag(E::kLinger); }
void TnetTcpPort::SetLinger(bool on) { SetValue(E::kLinger, int64_t{on}); }
std::string TnetTcpPort::LocalHost() const { return GetText(E::kLocalHost); }
int TnetTcpPort::LocalPort() const { return static_cast<int>(GetInt(E::kLocalPort)); }
// Only the low 16 bits are kept: for example, 65616 (65536 + 80) becomes port 80.
void TnetTcpPort::SetLocalPort(int port) { SetValue(E::kLocalPort, int64_t{port & 0xFFFF}); }
int TnetTcpPort::MaxLineLength() const { return static_cast<int>(GetInt(E::kMaxLineLength)); }
// The mask can turn a nonzero value into a refused one: 65536 & 0xFFFF is 0, which the engine
// rejects, so the setter throws.
void TnetTcpPort::SetMaxLineLength(int n) { SetValue(E::kMaxLineLength, int64_t{n & 0xFFFF}); }
int TnetTcpPort::OutBufferSize() const { return static_cast<int>(GetInt(E::kOutBufferSize)); }
void TnetTcpPort::SetOutBufferSize(int n) { SetValue(E::kOutBufferSize, int64_t{n}); }
std::string TnetTcpPort::RemoteHost() const { return GetText(E::kRemoteHost); }
void TnetTcpPort::SetRemoteHost(const std::string& host) { SetValue(E::kRemoteHost, host); }
int TnetTcpPort::RemotePort() const { return static_cast<int>(GetInt(E::kRemotePort)); }
void TnetTcpPort::SetRemotePort(int port) { SetValue(E::kRemotePort, int64_t{port & 0xFFFF}); }
std::string TnetTcpPort::WinsockInfo() const { return GetText(E::kWinsockInfo); }
bool TnetTcpPort::WinsockLoaded() const { return GetFlag(E::kWinsockLoaded); }
void TnetTcpPort::SetWinsockLoaded(bool on) { SetValue(E::kWinsockLoaded, int64_t{on}); }
std::string TnetTcpPort::WinsockStatus() const { return GetText(E::kWinsockStatus); }
int TnetTcpPort::BytesSent() const { return static_cast<int>(GetInt(E::kBytesSent)); }
bool TnetTcpPort::Connected() const { return GetFlag(E::kConnected); }
void TnetTcpPort::SetConnected(bool on) { SetValue(E::kConnected, int64_t{on}); }
void TnetTcpPort::SetDataToSend(const std::string& bytes) { SetValue(E::kDataToSend, bytes); }

void TnetTcpPort::SetDirectReader(DirectReader* reader)
{
    // The cast is valid because engine_ only ever comes from E::Create. With no engine, the reader
    // is dropped here and GetDirectReader returns null.
    if (engine_)
        static_cast<E&>(*engine_).Connection().SetDirectReader(reader);
}

TnetTcpPort::DirectReader* TnetTcpPort::GetDirectReader() const
{
    return engine_ ? static_cast<E&>(*engine_).Connection().GetDirectReader() : nullptr;
}

void TnetTcpPort::DoEvents()
{
    // Forwards to the engine, which pumps the connection for at most 10 ms. With no engine this
    // does nothing.
    if (engine_)
        engine_->DoEvents();
}

} // namespace orv
