// The control connection of the FTP engine: the reply-line layer with FTP's
// reply rules (multi-line replies, preliminary 1xx replies, 426 before the
// final reply to ABOR), the logon, every action of the component, and the
// data connection it drives.
//
// Replies are matched to commands in order: every command sent is owed one
// final reply. An action started from an event handler inside another
// action's wait (only ftpIdle and ftpAbort are accepted there) reads the
// final replies still owed to the commands beneath it before its own, and
// the action beneath it then ends with 301 without waiting for a reply that
// was already read.
#pragma once

#include "inet/ftp/ftp_codes.h"
#include "inet/ftp/ftp_data_listener.h"
#include "inet/ftp/ftp_listing.h"
#include "inet/pi_directions.h"
#include "net/net_msg.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace orv {

// Where the engine's events go.
class netFTPEvents {
public:
    virtual ~netFTPEvents() = default;
    virtual void FireDirList(const FtpDirEntry& entry) = 0;
    virtual void FireEndTransfer() = 0;
    virtual void FireError(int code, std::string_view text) = 0;
    virtual void FirePITrail(TPIDirections direction, std::string_view text) = 0;
    virtual void FireStartTransfer() = 0;
    virtual void FireTransfer(int32_t bytesTransferred, std::string_view text) = 0;
};

// The longest command text shown in the trail.
inline constexpr size_t kFtpTrailLength = 256;
// The most bytes one reply may hold (its lines counted with their CR LF);
// a longer reply, or a line longer than kMaxReplyLength, ends the session
// with 141 "Reply too long".
inline constexpr size_t kMaxFtpReplyBytes = 1024 * 1024;

class netFTPProtocol : public netMsg {
public:
    netFTPProtocol(netWinsockState& winsock, netFTPEvents& events);
    ~netFTPProtocol() override;

    // Runs an action (TnetftpActions, or 14-17); 0 or an error code with
    // its text left in LastError().
    int DoAction(uint8_t action);
    uint8_t CurrentAction() const { return action_; }

    // Sends a command (none: only waits, as for the greeting) and reads
    // its reply: 0 for a final 2xx or 3xx reply; 141 with the line as the
    // text for any other. CR or LF in the command or argument gives 303.
    // The wait's time-out counts from here.
    int Command(std::string_view command, std::string_view argument);

    // Properties with side effects. 143 while an action runs.
    int SetTransferMode(uint8_t mode);
    uint8_t TransferMode() const { return transferMode_; }
    int SetRemotePath(const std::string& path);
    // Asks the server (PWD) while connected and idle; else the stored path.
    std::string GetRemotePath();
    // Stores the command line, then sends it (action 17).
    int SetCommand(const std::string& command);

    bool Passive = false;
    uint32_t RestOffset = 0; // kept across transfers
    std::string User;
    std::string Password;
    std::string RemoteFile;
    std::string AltFile;
    // (LocalFile is the reply-line layer's.)

    // The last reply line a command has read.
    const std::string& LastReply() const { return lastReply_; }

    netFTPDataListener& Data() { return data_; }
    netFTPEvents& Events() { return events_; }

protected:
    int Check() override; // the upload pump, during STOR, APPE and STOU
    int OnConnected(int code, const std::string& text) override;
    int OnDisconnected(int code, const std::string& text) override;
    int OnError(int code, const std::string& text) override;
    int OnDataIn(std::string_view bytes, bool eol) override;
    intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l) override;

private:
    int perform(uint8_t action);
    int finish(int code, uint8_t outerAction, uint8_t action);
    int logon();
    int logoff();
    int abort();
    int transfer(uint8_t action);
    int openDataConnection();
    int waitForData();
    void closeDataSide();
    void forgetReplies();
    int endTooLongReply(); // closes the session: 141 "Reply too long"

    netFTPEvents& events_;
    netFTPDataListener data_;
    uint8_t action_ = 0;
    uint8_t transferMode_ = tmDefault;
    std::string remotePath_;
    std::string command_;
    bool pumpArmed_ = false;
    // Final replies owed (one per command sent, and the greeting) and read.
    uint64_t repliesOwed_ = 0;
    uint64_t repliesRead_ = 0;
    // Reply lines received and not yet read by a command.
    std::deque<std::string> unread_;
    std::string lastReply_;
    // Bytes of the reply being read, and whether a reply passed its bounds.
    size_t replyBytes_ = 0;
    bool replyTooLong_ = false;
    // An open multi-line reply: its code.
    bool multiLineOpen_ = false;
    std::string multiLineCode_;
};

} // namespace orv
