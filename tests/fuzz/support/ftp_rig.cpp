/*
 * Builds a two-peer FTP rig. The constructor writes the data peer's port into the control replies,
 * hands each peer its script, adds every event's text length to seen, and points the component at
 * the control peer in passive binary mode. Run and LogOff go through SetAction and absorb only
 * EnetFTP exceptions. The destructor drops the component first, then pumps the event loop until
 * both peers have ended.
 */
#include "fuzz/support/ftp_rig.h"

#include "fuzz/support/host_rig.h"

namespace orvfuzz {

namespace {

void ReplacePort(std::string& piece, uint16_t port)
{
    static const std::string token = "{port}";
    // High byte, comma, low byte: port 40000 gives "156,64", since 156 × 256 + 64 = 40000.
    const std::string value = std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
    for (size_t at = piece.find(token); at != std::string::npos; at = piece.find(token, at + value.size()))
        piece.replace(at, token.size(), value);
}

} // namespace

FtpRig::FtpRig(std::vector<std::string> control, bool perLine, bool reset, std::vector<std::string> data,
               bool dataReset)
{
    // data_ is constructed before this body runs, so its port is known before the control script
    // is handed over.
    for (std::string& piece : control)
        ReplacePort(piece, data_.port());
    LoopbackPeer::Script controlScript;
    controlScript.pieces = std::move(control);
    controlScript.pace = perLine ? LoopbackPeer::Pace::PerLine : LoopbackPeer::Pace::Consumed;
    controlScript.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    control_.expect(std::move(controlScript));
    LoopbackPeer::Script dataScript;
    dataScript.pieces = std::move(data);
    dataScript.ending = dataReset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    data_.expect(std::move(dataScript));

    ftp_->OnPITrail = [this](orv::TnetFTP*, orv::TPIDirections, const std::string& m) { seen += m.size(); };
    ftp_->OnError = [this](orv::TnetFTP*, int, const std::string& m) { seen += m.size(); };
    ftp_->OnDirList = [this](orv::TnetFTP*, const std::string& entry, const std::string& name, bool, int32_t,
                            const std::string& time) { seen += entry.size() + name.size() + time.size(); };
    ftp_->OnTransfer = [this](orv::TnetFTP*, int32_t, const std::string& text) { seen += text.size(); };
    ftp_->SetRemoteHost("127.0.0.1");
    ftp_->SetRemotePort(control_.port());
    ftp_->SetPassive(true);
    ftp_->SetUser("anonymous");
    ftp_->SetPassword("guest@");
    ftp_->SetTransferMode(orv::tmBinary);
}

FtpRig::~FtpRig()
{
    ftp_.reset(); // closes its connections, so the peers see them end
    PumpUntil([&] { return control_.finished() && data_.finished(); });
}

// Only EnetFTP is caught; any other exception leaves Run.
bool FtpRig::Run(orv::TnetftpActions action)
{
    try {
        ftp_->SetAction(action);
        return true;
    } catch (const orv::EnetFTP&) {
        return false;
    }
}

void FtpRig::LogOff()
{
    try {
        ftp_->SetAction(orv::ftpLogoff);
    } catch (const orv::EnetFTP&) {
        // the connection is closed all the same
    }
}

} // namespace orvfuzz
