/*
 * Exposes one FTP control connection, netFTPProtocol, through property ids and turns its event
 * callbacks into numbered events whose argument lists go to fire. Every engine's protocol is built
 * on one process-wide netWinsockState made on first use. GetProp reads protocol fields directly
 * except RemotePath, which queries the server inside RunAction. SetProp always goes through
 * RunAction: it clears the protocol's error, applies the value via applyProp and records the
 * resulting code with SetError. Create returns null instead of throwing when allocation fails.
 */
#include "inet/ftp/ftp_engine.h"

#include <new>

namespace orv {

netWinsockState& netFTPEngine::Winsock()
{
    // Function-local static: built on first call and shared by every engine's protocol, so
    // Startup's GlobalInit affects them all.
    static netWinsockState state;
    return state;
}

void netFTPEngine::Startup() { Winsock().GlobalInit(); }

std::unique_ptr<netFTPEngine> netFTPEngine::Create(void* owner, EngineCallback callback)
{
    // Only allocation failure is caught; any other exception from construction still propagates.
    try {
        return std::unique_ptr<netFTPEngine>(new netFTPEngine(owner, std::move(callback)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

netFTPEngine::netFTPEngine(void* owner, EngineCallback callback)
    : netProtocolEngine(owner, std::move(callback)), protocol_(Winsock(), *this)
{
    protocol_.SetWinsockLoaded(true);
}

// ---- events ---------------------------------------------------------------------

void netFTPEngine::FireDirList(const FtpDirEntry& e)
{
    // Five arguments in fixed order: the raw line, the name, the directory flag as 1 or 0, the
    // size and the time; text-only slots carry 0 and value-only slots carry empty text.
    fire(kOnDirList, {EventArg{0, e.DirEntry}, EventArg{0, e.FileName}, EventArg{e.IsDir ? 1 : 0, {}},
                      EventArg{e.FileSize, {}}, EventArg{0, e.FileTime}});
}

void netFTPEngine::FireEndTransfer() { fire(kOnEndTransfer, {}); }

void netFTPEngine::FireError(int code, std::string_view text)
{
    // Only the low 16 bits of the code are passed; for example 65541 (0x10005) arrives as 5.
    fire(kOnError, {EventArg{code & 0xFFFF, {}}, EventArg{0, text}});
}

void netFTPEngine::FirePITrail(TPIDirections direction, std::string_view text)
{
    fire(kOnPITrail, {EventArg{direction, {}}, EventArg{0, text}});
}

void netFTPEngine::FireStartTransfer() { fire(kOnStartTransfer, {}); }

void netFTPEngine::FireTransfer(int32_t bytesTransferred, std::string_view text)
{
    fire(kOnTransfer, {EventArg{bytesTransferred, {}}, EventArg{0, text}});
}

// ---- properties ---------------------------------------------------------------

PropValue netFTPEngine::GetProp(int id, int)
{
    netFTPProtocol& p = protocol_;
    switch (id) {
    case kAction: return int64_t{p.CurrentAction()};
    case kAltFile: return p.AltFile;
    case kLastReply: return p.LastReply();
    case kLocalFile: return p.LocalFile;
    case kLocalHost: return p.GetLocalHost();
    case kPassive: return int64_t{p.Passive};
    case kPassword: return p.Password;
    case kRemoteFile: return p.RemoteFile;
    case kRemoteHost: return p.GetRemoteHost();
    case kRemotePath: {
        // Asks the server: runs like an action.
        std::string path;
        RunAction([&] {
            path = protocol_.GetRemotePath();
            return 0;
        });
        return path; // the engine may be gone: nothing of it is touched here
    }
    case kRemotePort: return int64_t{p.GetRemotePort()};
    case kSocketHandle: return int64_t{p.GetSocket()};
    case kRestOffset: return int64_t{p.RestOffset};
    case kTransferMode: return int64_t{p.TransferMode()};
    case kUser: return p.User;
    case kWinsockInfo: return p.GetWinsockInfo();
    case kWinsockLoaded: return int64_t{p.GetWinsockLoaded()};
    case kWinsockMaxDatagramSize: return int64_t{p.GetWinsockMaxDatagramSize()};
    case kWinsockMaxSockets: return int64_t{p.GetWinsockMaxSockets()};
    case kWinsockPath: return p.GetWinsockPath();
    case kWinsockStatus: return p.GetWinsockStatus();
    default: return int64_t{0}; // write-only or unknown
    }
}

int netFTPEngine::applyProp(int id, const PropValue& value)
{
    netFTPProtocol& p = protocol_;
    // Converted once up front; the cases that take text ignore n.
    const int64_t n = PropInt(value);
    switch (id) {
    // Truncated to 8 bits, so 257 starts action 1 (ftpAbort).
    case kAction: return p.DoAction(static_cast<uint8_t>(n));
    case kAltFile: p.AltFile = PropText(value); return 0;
    case kCommand: return p.SetCommand(PropText(value));
    case kLocalFile: p.LocalFile = PropText(value); return 0;
    case kPassive: p.Passive = n != 0; return 0;
    case kPassword: p.Password = PropText(value); return 0;
    case kRemoteFile: p.RemoteFile = PropText(value); return 0;
    case kRemoteHost: return p.SetRemoteHost(PropText(value));
    case kRemotePath: return p.SetRemotePath(PropText(value));
    case kRemotePort: return p.SetRemotePort(static_cast<uint16_t>(n));
    // Wider values keep only their low 32 bits.
    case kRestOffset: p.RestOffset = static_cast<uint32_t>(n); return 0;
    case kTransferMode: return p.SetTransferMode(static_cast<uint8_t>(n));
    case kUser: p.User = PropText(value); return 0;
    case kWinsockLoaded: return p.SetWinsockLoaded(n != 0);
    case kWinsockPath: p.SetWinsockPath(PropText(value)); return 0;
    default: return -1; // read-only or unknown
    }
}

int netFTPEngine::SetProp(int id, int, const PropValue& value)
{
    int code = 0;
    RunAction([&] {
        // Cleared first so the stored error describes only this set.
        protocol_.ClearError();
        // code is what SetError returns for applyProp's result, and that is what SetProp hands
        // back.
        code = protocol_.SetError(applyProp(id, value));
        if (code == kErrInterrupted && protocol_.TimedOut())
            protocol_.SetErrorText("Timeout."); // not an interrupt: a wait ran out
        return code;
    });
    return code; // the engine may be gone: nothing of it is touched here
}

} // namespace orv
