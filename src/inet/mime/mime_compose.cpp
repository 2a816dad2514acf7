// Building a message from the parts: the message headers into
// MessageHeaders, the body into Message or into the file it names. One part
// is the body alone; several are set between boundary lines.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/codecs.h"
#include "inet/mime/mime_errors.h"
#include "inet/mime/mime_message.h"

#include <cstdio>
#include <ctime>

namespace orv::mime {

namespace {

// The word of this engine inside generated boundaries and the version header.
constexpr const char* kEngineWord = "Orvalen";
constexpr const char* kVersionHeader = "MIME-Version: 1.0 (produced by the Orvalen MIME engine)\r\n";

// "Boundary.generator.<word>.v4.MIME." and the UTC date and time with the
// milliseconds since the system started.
std::string generateBoundary()
{
    timespec now {}, boot {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_MONOTONIC, &boot);
    tm t {};
    ::gmtime_r(&now.tv_sec, &t);
    const long ms = static_cast<long>(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%d%d%d%d%d.%ld", t.tm_year + 1900, t.tm_mon + 1, t.tm_wday,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
    return std::string("Boundary.generator.") + kEngineWord + ".v4.MIME." + stamp;
}

} // namespace

int MimeMessage::compose(int action)
{
    if (parts_.empty())
        return 0;
    if (boundary_.empty())
        boundary_ = generateBoundary();
    MessageHeaders = kVersionHeader;
    if (parts_.size() == 1) {
        ContentType = parts_[0]->contentType;
        ContentTypeAttr = parts_[0]->contentTypeAttr;
        MessageHeaders += parts_[0]->headers;
    } else {
        if (ContentType.empty())
            ContentType = "multipart/mixed";
        ContentTypeAttr = "boundary=\"" + boundary_ + "\"";
        MessageHeaders += "Content-Type: " + ContentType + "; " + ContentTypeAttr;
    }

    if (action == kComposeFile) {
        CodecFileStream output(nullptr, true, SeriesKind::UUEncoded);
        if (const int r = output.Open(Message.c_str(), Access::Write, true, 0))
            return r;
        const int result = composeParts(output);
        const int flushed = output.Flush(); // the last bytes may not fit on the disk
        return result ? result : flushed;
    }
    // Into memory: Message grows with what is written.
    std::string body;
    int result;
    {
        CodecMemoryStream output(body);
        result = composeParts(output);
        if (result == 0)
            result = output.TakeError();
    }
    Message = std::move(body);
    return result;
}

// Every part in order; the first part that fails ends the loop, and the
// closing boundary line is written all the same.
int MimeMessage::composeParts(CodecStream& output)
{
    const uint32_t count = static_cast<uint32_t>(parts_.size());
    const bool multipart = count > 1;
    const uint16_t step = static_cast<uint16_t>(100 / count);
    const std::string boundary = boundary_;
    int result = 0;
    // A progress handler may change the parts: each is read anew, and only
    // copies are used while its codec runs.
    for (uint32_t i = 0; i < count && i < parts_.size(); ++i) {
        const MimePart& part = *parts_[i];
        const std::string headers = part.headers;
        const std::string file = part.file;
        const std::shared_ptr<const std::string> data = part.data;
        const uint32_t encoding = part.encoding;

        if (multipart)
            output.Write((i > 0 ? "\r\n--" : "--") + boundary + "\r\n");
        ProgressFn progress = [this, count, i](uint16_t percent) {
            if (ProgressFn fn = progress_)
                fn(static_cast<uint16_t>(percent / count + i * 100 / count));
        };
        std::unique_ptr<CodecStream> source;
        if (!file.empty()) {
            auto stream = std::make_unique<CodecFileStream>(nullptr, false, SeriesKind::UUEncoded, progress, step);
            if (const int r = stream->Open(file, Access::Read, true, 0)) {
                result = r;
                break;
            }
            source = std::move(stream);
        } else {
            source = std::make_unique<CodecMemoryStream>(data ? std::string_view(*data) : std::string_view(),
                                                         progress, step);
        }
        if (multipart)
            output.Write(headers + "\r\n");
        switch (encoding) {
        case k7Bit:
        case k8Bit:
        case kBinary: result = CopyStream(*source, output); break;
        case kQuotedPrintable:
            source->Binary = false;
            result = QPEncode(*source, output, 0);
            break;
        case kBase64: result = Base64Encode(*source, output, 0); break;
        default: result = 0; break;
        }
        if (result)
            break;
    }
    if (multipart)
        output.Write("\r\n--" + boundary + "--\r\n");
    return result;
}

} // namespace orv::mime
