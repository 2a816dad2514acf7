/*
 * Each property of the component is read and written by id through the engine made in the
 * constructor. Setters that can start an action (Action, RemotePath, TransferMode, Command) go
 * through setRunning, which raises the engine's error code but only while the component still
 * exists. Engine events arrive at EventCallback as an id and a list of arguments, which are
 * unpacked by position into the matching handler. The destructor clears the shared alive flag
 * before it hands the engine to Destroy, so a setRunning still on the stack sees that its
 * component is gone.
 */
#include "inet/ftp/tnet_ftp.h"

namespace orv {

namespace {
using E = netFTPEngine;

// Copies an argument's bytes into a string, for handlers that take text.
std::string text(const EventArg& a) { return std::string(a.bytes); }
} // namespace

TnetFTP::TnetFTP()
{
    // The engine gets this object as its owner; EventCallback casts that owner back to a TnetFTP.
    engine_ = E::Create(this, &TnetFTP::EventCallback);
    if (!engine_)
        RaiseError(-1, "Orvalen net FTP: Error creating component");
}

TnetFTP::~TnetFTP()
{
    *alive_ = false;
    // The engine is moved into Destroy, so engine_ is empty afterwards; the getters below that
    // check engine_ then see none.
    netProtocolEngine::Destroy(std::move(engine_));
}

void TnetFTP::setRunning(int id, const PropValue& value)
{
    // The engine may free itself when a handler destroys this component
    // during the action: nothing is touched after that.
    auto alive = alive_;
    netEngine* e = engine_.get();
    if (!e)
        return;
    const int rc = e->SetProp(id, 0, value);
    // The flag was copied before SetProp, so it stays readable even when a handler destroyed the
    // component during the action; an error from a gone component is dropped rather than raised.
    if (*alive && rc != 0)
        RaiseError(rc);
}

void TnetFTP::ThrowException(int code, const std::string& text) const { throw EnetFTP(code, text); }

int TnetFTP::EventCallback(void* owner, int eventId, const std::vector<EventArg>& args)
{
    auto* self = static_cast<TnetFTP*>(owner);
    // The handler is copied first: it may destroy the component (and with
    // it the handler object) while it runs.
    switch (eventId) {
    case E::kOnDirList:
        // The dir-list arguments come in FtpDirEntry's order: the whole line, the name, the
        // directory flag (nonzero means a folder), the size and the time.
        if (auto h = self->OnDirList)
            h(self, text(args.at(0)), text(args.at(1)), args.at(2).value != 0, static_cast<int32_t>(args.at(3).value),
              text(args.at(4)));
        break;
    case E::kOnEndTransfer:
        if (auto h = self->OnEndTransfer)
            h(self);
        break;
    case E::kOnError:
        // The error code is a 64-bit value narrowed to int; the header describes it as 16 bits.
        if (auto h = self->OnError)
            h(self, static_cast<int>(args.at(0).value), text(args.at(1)));
        break;
    case E::kOnPITrail:
        if (auto h = self->OnPITrail)
            h(self, static_cast<TPIDirections>(args.at(0).value), text(args.at(1)));
        break;
    case E::kOnStartTransfer:
        if (auto h = self->OnStartTransfer)
            h(self);
        break;
    case E::kOnTransfer:
        if (auto h = self->OnTransfer)
            h(self, static_cast<int32_t>(args.at(0).value), text(args.at(1)));
        break;
    default:
        break;
    }
    // The result is 0 for every event id, handled or not.
    return 0;
}

TnetftpActions TnetFTP::Action() const { return static_cast<TnetftpActions>(GetInt(E::kAction)); }
// Running an action can take the whole exchange, so it goes through setRunning rather than
// SetValue.
void TnetFTP::SetAction(TnetftpActions action) { setRunning(E::kAction, int64_t{action}); }
std::string TnetFTP::AltFile() const { return GetText(E::kAltFile); }
void TnetFTP::SetAltFile(const std::string& name) { SetValue(E::kAltFile, name); }
std::string TnetFTP::LastReply() const { return GetText(E::kLastReply); }
std::string TnetFTP::LocalFile() const { return GetText(E::kLocalFile); }
void TnetFTP::SetLocalFile(const std::string& name) { SetValue(E::kLocalFile, name); }
std::string TnetFTP::LocalHost() const { return GetText(E::kLocalHost); }
bool TnetFTP::Passive() const { return GetFlag(E::kPassive); }
void TnetFTP::SetPassive(bool on) { SetValue(E::kPassive, int64_t{on}); }
std::string TnetFTP::Password() const { return GetText(E::kPassword); }
void TnetFTP::SetPassword(const std::string& password) { SetValue(E::kPassword, password); }
std::string TnetFTP::RemoteFile() const { return GetText(E::kRemoteFile); }
void TnetFTP::SetRemoteFile(const std::string& name) { SetValue(E::kRemoteFile, name); }
std::string TnetFTP::RemoteHost() const { return GetText(E::kRemoteHost); }
void TnetFTP::SetRemoteHost(const std::string& host) { SetValue(E::kRemoteHost, host); }
std::string TnetFTP::RemotePath() const { return GetText(E::kRemotePath); }
void TnetFTP::SetRemotePath(const std::string& path) { setRunning(E::kRemotePath, path); }
TnetftpTransferModes TnetFTP::TransferMode() const
{
    return static_cast<TnetftpTransferModes>(GetInt(E::kTransferMode));
}
void TnetFTP::SetTransferMode(TnetftpTransferModes mode) { setRunning(E::kTransferMode, int64_t{mode}); }
std::string TnetFTP::User() const { return GetText(E::kUser); }
void TnetFTP::SetUser(const std::string& user) { SetValue(E::kUser, user); }
std::string TnetFTP::WinsockInfo() const { return GetText(E::kWinsockInfo); }
bool TnetFTP::WinsockLoaded() const { return GetFlag(E::kWinsockLoaded); }
void TnetFTP::SetWinsockLoaded(bool on) { SetValue(E::kWinsockLoaded, int64_t{on}); }
std::string TnetFTP::WinsockStatus() const { return GetText(E::kWinsockStatus); }
void TnetFTP::SetCommand(const std::string& line) { setRunning(E::kCommand, line); }
int TnetFTP::RemotePort() const { return static_cast<int>(GetInt(E::kRemotePort)); }
// Only the low 16 bits are kept; for example, 65557 & 0xFFFF gives 21.
void TnetFTP::SetRemotePort(int port) { SetValue(E::kRemotePort, int64_t{port & 0xFFFF}); }
int TnetFTP::SocketHandle() const { return static_cast<int>(GetInt(E::kSocketHandle)); }
uint32_t TnetFTP::RestOffset() const { return static_cast<uint32_t>(GetInt(E::kRestOffset)); }
void TnetFTP::SetRestOffset(uint32_t offset) { SetValue(E::kRestOffset, int64_t{offset}); }
int TnetFTP::WinsockMaxDatagramSize() const { return static_cast<int>(GetInt(E::kWinsockMaxDatagramSize)); }
int TnetFTP::WinsockMaxSockets() const { return static_cast<int>(GetInt(E::kWinsockMaxSockets)); }
std::string TnetFTP::WinsockPath() const { return GetText(E::kWinsockPath); }
void TnetFTP::SetWinsockPath(const std::string& path) { SetValue(E::kWinsockPath, path); }

void TnetFTP::SetTimeout(uint32_t ms)
{
    // Without an engine the value is dropped, and Timeout below then reports 0, the same as the
    // default of waiting without end.
    if (engine_)
        static_cast<E&>(*engine_).SetTimeout(ms);
}

uint32_t TnetFTP::Timeout() const { return engine_ ? static_cast<E&>(*engine_).GetTimeout() : 0; }

} // namespace orv
