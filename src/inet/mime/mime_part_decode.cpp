// The decoded form of a parsed part, made at the first request: as a file
// (PartFile, a temporary file left in place) or as bytes (PartData).
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/codecs.h"
#include "inet/mime/mime_errors.h"
#include "inet/mime/mime_message.h"
#include "inet/mime/temp_file.h"
#include "platform/files/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace orv::mime {

namespace {

constexpr size_t kCopyPiece = 16384;

// A temporary file removed at the end of its scope.
struct TempCopy {
    std::string name;
    ~TempCopy()
    {
        if (!name.empty())
            ::unlink(name.c_str());
    }
};

// Copies length bytes at offset of the message file into the file to.
int copyRange(const std::string& messageFile, uint64_t offset, uint64_t length, const std::string& to)
{
    const UniqueFd in(::open(messageFile.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return kCannotReadMessage;
    const UniqueFd out(::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!out)
        return kNoTempFile;
    char piece[kCopyPiece];
    while (length > 0) {
        const size_t want = length < kCopyPiece ? static_cast<size_t>(length) : kCopyPiece;
        const ssize_t got = ::pread(in.get(), piece, want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) // the file ends before the body does: it changed since the parse
            return kCannotReadMessage;
        for (ssize_t done = 0; done < got;) {
            const ssize_t w = ::write(out.get(), piece + done, static_cast<size_t>(got - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return kNoTempFile;
            done += w;
        }
        offset += static_cast<uint64_t>(got);
        length -= static_cast<uint64_t>(got);
    }
    return 0;
}

} // namespace

// The encoded body of a part as a stream: from Message's bytes, or, for a
// message parsed from a file, from a temporary copy of its body.
int MimeMessage::bodySource(const MimePart& part, std::unique_ptr<CodecStream>& source, std::string& tempCopy)
{
    if (sourceKind_ == 1) {
        tempCopy = MakeTempFile();
        if (tempCopy.empty())
            return kNoTempFile;
        if (const int r = copyRange(Message.c_str(), part.bodyOffset, part.bodyLength, tempCopy))
            return r;
        auto file = std::make_unique<CodecFileStream>(nullptr, false, SeriesKind::UUEncoded);
        if (const int r = file->Open(tempCopy, Access::Read, true, 0))
            return r;
        source = std::move(file);
        return 0;
    }
    // Message may have been replaced since the parse.
    if (part.bodyOffset > Message.size() || part.bodyLength > Message.size() - part.bodyOffset)
        return kCannotReadMessage;
    source = std::make_unique<CodecMemoryStream>(
        std::string_view(Message).substr(static_cast<size_t>(part.bodyOffset), static_cast<size_t>(part.bodyLength)));
    return 0;
}

int MimeMessage::decodePart(const MimePart& part, CodecStream& source, CodecStream& output)
{
    switch (part.encoding) {
    case k7Bit:
    case k8Bit:
    case kBinary: return CopyStream(source, output);
    case kQuotedPrintable: source.Binary = false; return QPDecode(source, output);
    case kBase64: return Base64Decode(source, output);
    default: return 0; // an encoding this engine does not know yields nothing
    }
}

std::optional<std::string> MimeMessage::PartFile(uint32_t index)
{
    MimePart* p = Part(index);
    if (!p) {
        SetErrorText(ErrorText(kInvalidPartIdx));
        return std::nullopt;
    }
    if (!p->file.empty())
        return p->file;
    try {
        std::unique_ptr<CodecStream> source;
        TempCopy copy;
        if (const int r = bodySource(*p, source, copy.name)) {
            park(r);
            return std::nullopt;
        }
        const std::string name = MakeTempFile();
        if (name.empty()) {
            park(kNoTempFile);
            return std::nullopt;
        }
        int result;
        {
            CodecFileStream output(nullptr, true, SeriesKind::UUEncoded);
            if (const int r = output.Open(name, Access::Write, true, 0)) {
                ::unlink(name.c_str());
                park(r);
                return std::nullopt;
            }
            result = decodePart(*p, *source, output);
            const int flushed = output.Flush(); // a full disk shows here, not only in the codec
            if (result == 0)
                result = flushed;
        }
        p->file = name;
        park(result);
        return name;
    } catch (const std::bad_alloc&) {
        park(kOutOfMemory);
        return std::nullopt;
    }
}

std::shared_ptr<const std::string> MimeMessage::PartData(uint32_t index)
{
    MimePart* p = Part(index);
    if (!p) {
        SetErrorText(ErrorText(kInvalidPartIdx));
        return nullptr;
    }
    if (p->hasData())
        return p->data;
    try {
        std::unique_ptr<CodecStream> source;
        TempCopy copy;
        if (const int r = bodySource(*p, source, copy.name)) {
            park(r);
            return nullptr;
        }
        auto decoded = std::make_shared<std::string>();
        CodecMemoryStream output(*decoded);
        const int result = decodePart(*p, *source, output);
        p->data = decoded;
        park(result);
        return decoded;
    } catch (const std::bad_alloc&) {
        park(kOutOfMemory);
        return nullptr;
    }
}

} // namespace orv::mime
