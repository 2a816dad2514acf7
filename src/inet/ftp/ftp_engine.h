// The engine of the FTP component: the control connection (with its data
// connection) reached by property ids, reporting six events through the
// engine callback. Setting Action runs the action inside the setter.
#pragma once

#include "inet/ftp/ftp_protocol.h"
#include "inet/protocol_engine.h"

#include <memory>

namespace orv {

class netFTPEngine : public netProtocolEngine, private netFTPEvents {
public:
    enum PropId : int {
        kAction = 1,
        kAltFile = 2,
        kCommand = 3,
        kLastReply = 4,
        kLocalFile = 5,
        kLocalHost = 6,
        kPassive = 7,
        kPassword = 8,
        kRemoteFile = 9,
        kRemoteHost = 10,
        kRemotePath = 11,
        kRemotePort = 12,
        kSocketHandle = 13,
        kRestOffset = 14,
        kTransferMode = 15,
        kUser = 16,
        kWinsockInfo = 17,
        kWinsockLoaded = 18,
        kWinsockMaxDatagramSize = 19,
        kWinsockMaxSockets = 20,
        kWinsockPath = 21,
        kWinsockStatus = 22,
    };
    enum EventId : int {
        kOnDirList = 1,
        kOnEndTransfer = 2,
        kOnError = 3,
        kOnPITrail = 4,
        kOnStartTransfer = 5,
        kOnTransfer = 6,
    };

    // Null when the engine cannot be created.
    static std::unique_ptr<netFTPEngine> Create(void* owner, EngineCallback callback);
    // Resets the Winsock state of all FTP engines; only before any exists.
    static void Startup();
    static netWinsockState& Winsock();

    PropValue GetProp(int id, int index) override;
    int SetProp(int id, int index, const PropValue& value) override;

    netMsg& Connection() override { return protocol_; }
    const netMsg& Connection() const override { return protocol_; }
    netFTPProtocol& Protocol() { return protocol_; }

private:
    netFTPEngine(void* owner, EngineCallback callback);
    int applyProp(int id, const PropValue& value);

    void FireDirList(const FtpDirEntry& entry) override;
    void FireEndTransfer() override;
    void FireError(int code, std::string_view text) override;
    void FirePITrail(TPIDirections direction, std::string_view text) override;
    void FireStartTransfer() override;
    void FireTransfer(int32_t bytesTransferred, std::string_view text) override;

    netFTPProtocol protocol_;
};

} // namespace orv
