// The MIME message model and its actions: the message fields, the part
// records, attaching files and bytes, parsing a message into its parts (from
// memory or a file), decoding a part on request, composing a message (into
// memory or a file) and reset. Plain C++: the engine (inet/mime_engine.h)
// maps its property ids onto this, and the fuzz targets drive it alone.
#pragma once

#include "inet/mime/codec_stream.h"
#include "inet/mime/mime_part.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::mime {

enum Action : int {
    kIdle = 0,           // as an action: parse Message's bytes (when idle)
    kParseFile = 1,      // parse the file named by Message
    kParseMemory = 2,    // parse Message's bytes
    kComposeFile = 3,    // compose into the file named by Message
    kComposeMemory = 4,  // compose into Message
    kReset = 5,
};

inline constexpr size_t kMaxBoundary = 80;
inline constexpr uint32_t kMaxParts = 65535;

class MimeMessage {
public:
    MimeMessage() = default;
    MimeMessage(const MimeMessage&) = delete;
    MimeMessage& operator=(const MimeMessage&) = delete;

    // Progress of composition (0-100 over all parts); runs inside Run.
    void SetProgressHandler(ProgressFn fn) { progress_ = std::move(fn); }

    // Runs an action (see Action; other numbers do nothing). 0 or a code;
    // 284 for action 0 while an action runs.
    int Run(int action);
    int CurrentAction() const { return currentAction_; }

    // Message fields.
    const std::string& Boundary() const { return boundary_; }
    void SetBoundary(std::string text); // cut to 80 characters
    std::string Message;                // bytes, or a file name for actions 1 and 3
    std::string MessageHeaders;
    std::string ContentType;
    std::string ContentTypeAttr;

    // Parts.
    uint32_t PartCount() const { return static_cast<uint32_t>(parts_.size()); }
    int SetPartCount(uint64_t n); // 287 above 65535
    // Null for an index not below the count.
    MimePart* Part(uint32_t index) { return index < parts_.size() ? parts_[index].get() : nullptr; }

    // Attaching, with the defaults when the part has neither encoding nor type.
    int AttachFile(uint32_t index, const std::string& fileName);
    int AttachData(uint32_t index, std::string bytes);

    // The decoded part, made at the first request and kept in the part: the
    // name of a file, or the bytes. nullopt / null on failure, with the code
    // parked (an index not below the count parks none).
    std::optional<std::string> PartFile(uint32_t index);
    std::shared_ptr<const std::string> PartData(uint32_t index);

    // The last-error text (null when none) and the parked code of a getter.
    const std::string* LastError() const { return lastError_ ? &*lastError_ : nullptr; }
    void ClearError() { lastError_.reset(); }
    void SetErrorText(std::string text) { lastError_ = std::move(text); }
    int TakeParked();

private:
    int parse(int action);
    int parseHeaders(CodecStream& source);
    int walkMessageHeaders();
    int walkMultipart(CodecStream& source);
    int compose(int action);
    int composeParts(CodecStream& output);
    void reset();
    int bodySource(const MimePart& part, std::unique_ptr<CodecStream>& source, std::string& tempCopy);
    static int decodePart(const MimePart& part, CodecStream& source, CodecStream& output);
    void park(int code);

    std::vector<std::unique_ptr<MimePart>> parts_;
    std::string boundary_;
    std::optional<std::string> lastError_;
    ProgressFn progress_;
    int parked_ = 0;
    int currentAction_ = kIdle;
    int sourceKind_ = 0; // 1: the last parse read a file
};

} // namespace orv::mime
