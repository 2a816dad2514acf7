// TnetFTP: the FTP client component. It logs on to one server and runs one
// action at a time (download, upload, append, store unique, delete, rename,
// list, make or remove a folder, change folder, a raw command), each inside
// the setter that starts it: setting Action runs the whole exchange while
// the thread's events keep running, and a failure throws EnetFTP
// ("code: text"). Every command and reply line is reported by OnPITrail.
//
// Inside an action's events only ftpIdle (stop the action) and ftpAbort
// (abort the transfer) are accepted; both end the running action with 301.
// A handler may destroy the component: the action then stops and the
// engine goes once it has unwound.
#pragma once

#include "inet/ftp/ftp_codes.h"
#include "inet/ftp/ftp_engine.h"
#include "inet/pi_directions.h"
#include "net/enet_base.h"
#include "net/tnet_core.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

class EnetFTP : public EnetBase {
public:
    using EnetBase::EnetBase;
};

class TnetFTP : public TnetCore {
public:
    TnetFTP(); // throws EnetFTP(-1, ...) when the engine cannot be created
    ~TnetFTP() override;

    // Events, in the order of their ids.
    using TDirListEvent = std::function<void(TnetFTP* Sender, const std::string& DirEntry, const std::string& FileName,
                                             bool IsDir, int32_t FileSize, const std::string& FileTime)>;
    using TNotifyEvent = std::function<void(TnetFTP* Sender)>;
    using TErrorEvent = std::function<void(TnetFTP* Sender, int ErrorCode, const std::string& Description)>;
    using TPITrailEvent = std::function<void(TnetFTP* Sender, TPIDirections Direction, const std::string& Message)>;
    using TTransferEvent = std::function<void(TnetFTP* Sender, int32_t BytesTransferred, const std::string& Text)>;

    TDirListEvent OnDirList;       // one listing line
    TNotifyEvent OnEndTransfer;    // the data connection closed
    TErrorEvent OnError;           // a code (16 bits) and its text
    TPITrailEvent OnPITrail;       // a command sent, a reply line, a status
    TNotifyEvent OnStartTransfer;  // the data connection stands
    TTransferEvent OnTransfer;     // bytes so far (from RestOffset); the data when no LocalFile

    // Published properties.
    TnetftpActions Action() const; // the action now running (0: none)
    void SetAction(TnetftpActions action);
    std::string AltFile() const;
    void SetAltFile(const std::string& name);
    std::string LastReply() const;
    void SetLastReply(const std::string& v) { SetReadOnly(v); }
    std::string LocalFile() const;
    void SetLocalFile(const std::string& name);
    std::string LocalHost() const;
    void SetLocalHost(const std::string& v) { SetReadOnly(v); }
    bool Passive() const;
    void SetPassive(bool on);
    std::string Password() const;
    void SetPassword(const std::string& password);
    std::string RemoteFile() const;
    void SetRemoteFile(const std::string& name);
    std::string RemoteHost() const;
    void SetRemoteHost(const std::string& host);
    std::string RemotePath() const; // asks the server (PWD) while connected and idle
    void SetRemotePath(const std::string& path); // changes folder while connected
    TnetftpTransferModes TransferMode() const;
    void SetTransferMode(TnetftpTransferModes mode); // sends TYPE while connected
    std::string User() const;
    void SetUser(const std::string& user);
    std::string WinsockInfo() const;
    void SetWinsockInfo(const std::string& v) { SetReadOnly(v); }
    bool WinsockLoaded() const;
    void SetWinsockLoaded(bool on);
    std::string WinsockStatus() const;
    void SetWinsockStatus(const std::string& v) { SetReadOnly(v); }

    // Public members.
    void SetCommand(const std::string& line); // sends a raw command line
    int RemotePort() const;
    void SetRemotePort(int port); // low 16 bits
    int SocketHandle() const;     // the control socket, -1 when none
    uint32_t RestOffset() const;
    void SetRestOffset(uint32_t offset); // restart point of every transfer; kept
    int WinsockMaxDatagramSize() const;
    int WinsockMaxSockets() const;
    std::string WinsockPath() const;
    void SetWinsockPath(const std::string& path);
    // The time limit of each wait in milliseconds (0, the default, waits
    // without end): a reply wait counts from its command, a transfer from
    // the last bytes it moved. A wait that runs out stops the action with
    // "301: Timeout.".
    void SetTimeout(uint32_t ms);
    uint32_t Timeout() const;

protected:
    [[noreturn]] void ThrowException(int code, const std::string& text) const override;

private:
    static int EventCallback(void* owner, int eventId, const std::vector<EventArg>& args);
    // A setter that may run an action (and with it handlers that destroy
    // this component).
    void setRunning(int id, const PropValue& value);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
