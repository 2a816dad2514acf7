// An FTP client component against two loopback peers playing the server:
// its control connection, and the data connections it opens in passive
// mode. The component is set up as the orvftp tool sets it (user,
// password, binary transfers, every event wired).
//
// A control reply may name the data peer: "{port}" in it becomes the peer's
// port as the PASV reply writes it ("p1,p2"), so "227 Entering Passive Mode
// (127,0,0,1,{port})" sends the client there.
#pragma once

#include "fuzz/support/loopback_peer.h"
#include "inet/ftp/tnet_ftp.h"

#include <memory>
#include <string>
#include <vector>

namespace orvfuzz {

class FtpRig {
public:
    // control: the reply pieces, each going once the client has sent one
    // more line (perLine) or taken the last; data: the pieces of the data
    // connection (the listing, the file), then a close (or a reset).
    FtpRig(std::vector<std::string> control, bool perLine, bool reset, std::vector<std::string> data,
           bool dataReset = false);
    ~FtpRig();

    orv::TnetFTP& ftp() { return *ftp_; }
    // Runs an action; false when it threw.
    bool Run(orv::TnetftpActions action);
    // Logs off whatever happened, as the tool does.
    void LogOff();

    // What the events reported, so that their texts are read.
    size_t seen = 0;

private:
    LoopbackPeer control_;
    LoopbackPeer data_;
    std::unique_ptr<orv::TnetFTP> ftp_ = std::make_unique<orv::TnetFTP>();
};

} // namespace orvfuzz
