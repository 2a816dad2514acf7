// The MIME engine: the message model of inet/mime/ reached by property ids,
// reporting composition progress through the engine callback (OnProgress).
// Its hidden window and Winsock hold are those of every engine, although it
// never opens a socket.
#pragma once

#include "inet/mime/mime_message.h"
#include "net/engine.h"
#include "net/sock_base.h"

#include <memory>

namespace orv {

class MimeEngine : public netEngine {
public:
    enum PropId : int {
        kAction = 1,
        kBoundary = 2,
        kContentType = 3,
        kContentTypeAttr = 4,
        kMessage = 5,
        kMessageHeaders = 6,
        kPartContentType = 7,
        kPartContentTypeAttr = 8,
        kPartContentDisposition = 9,
        kPartContentDispositionAttr = 10,
        kPartEncoding = 11,
        kPartFile = 12,
        kPartData = 13,
        kPartFilename = 14,
        kPartName = 15,
        kPartHeaders = 16,
        kPartSize = 17,
        kPartCount = 18,
    };
    enum EventId : int {
        kOnProgress = 1, // (percent done)
    };

    // Null when the engine cannot be created.
    static std::unique_ptr<MimeEngine> Create(void* owner, EngineCallback callback);
    // Resets the Winsock state of all MIME engines; only before any exists.
    static void GlobalInit();
    static netWinsockState& Winsock();

    // Part properties take the part's index. A text that is not there (a
    // failed PartFile or PartData, an index not below PartCount) is the
    // integer 0; bytes (Message, PartData) are strings that may hold zeros.
    PropValue GetProp(int id, int index) override;
    // 0, -1 for an unknown or read-only id, or a code whose text
    // GetLastError gives. A code parked by a failed getter comes back at the
    // next set that succeeds.
    int SetProp(int id, int index, const PropValue& value) override;
    const char* GetLastError() const override;
    void DoEvents() override { base_.DoEvents(10); }
    // For the part properties (7-17): 280 when index is not below PartCount.
    int Method(int id, int64_t index) override;

private:
    MimeEngine(void* owner, EngineCallback callback);
    int applyProp(int id, int index, const PropValue& value);
    void fireProgress(uint16_t percent);

    netSockBase base_;
    // Shared with a running action, which a handler may outlive by destroying
    // the engine.
    std::shared_ptr<mime::MimeMessage> message_;
    EngineCallback callback_;
    void* owner_;
};

} // namespace orv
