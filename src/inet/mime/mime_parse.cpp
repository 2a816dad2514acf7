// Taking a message apart: the message headers, then either one part (the
// rest of the source) or the parts between the boundary lines. Only where
// each part's body lies is recorded; the getters decode it on request.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codec_memory_stream.h"
#include "inet/mime/codecs.h"
#include "inet/mime/header_walk.h"
#include "inet/mime/mime_errors.h"
#include "inet/mime/mime_message.h"

namespace orv::mime {

namespace {

constexpr size_t kMaxHeaderPiece = 253;
constexpr size_t kMaxPartPiece = 254;

bool isEmptyLine(std::string_view line) { return line == "\n" || line == "\r\n"; }

// A header line as it is kept: ending in CR LF.
void appendHeaderLine(std::string& block, std::string_view line)
{
    if (line.ends_with("\r\n")) {
        block += line;
        return;
    }
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    block += line;
    block += "\r\n";
}

// PartSize of a parsed part: the decoded size, or its estimate.
void setSizeFromBody(MimePart& p, uint64_t length)
{
    switch (p.encoding) {
    case k7Bit:
    case k8Bit:
    case kBinary: p.size = length; break;
    case kQuotedPrintable: p.size = QPDecodedSize(length); break;
    case kBase64: p.size = Base64DecodedSize(length); break;
    default: break;
    }
}

void walkPartHeaders(MimePart& p)
{
    std::string value;
    for (const Header& h : WalkHeaders(p.headers)) {
        if (SameText(h.name, "Content-Type")) {
            p.contentType = h.value;
            p.contentTypeAttr = h.params;
            if (FirstNameParam(h.params, value))
                p.name = value;
        } else if (SameText(h.name, "Content-Transfer-Encoding")) {
            p.encoding = LookUpEncoding(h.value);
        } else if (SameText(h.name, "Content-Disposition")) {
            p.contentDisposition = h.value;
            p.contentDispositionAttr = h.params;
            if (FindParam(h.params, "filename=", value))
                p.filename = value;
            for (std::string& name : NameParams(h.params))
                p.name = std::move(name);
        }
    }
}

// The line end a body's last bytes hold: CR LF, LF or none.
struct BodyTail {
    char beforeLast = 0, last = 0;
    void add(std::string_view piece)
    {
        if (piece.size() >= 2)
            beforeLast = piece[piece.size() - 2];
        else if (!piece.empty())
            beforeLast = last;
        if (!piece.empty())
            last = piece.back();
    }
    uint64_t lineEnd(uint64_t length) const
    {
        if (length == 0 || last != '\n')
            return 0;
        return length >= 2 && beforeLast == '\r' ? 2 : 1;
    }
};

} // namespace

int MimeMessage::parse(int action)
{
    std::unique_ptr<CodecStream> source;
    if (action == kParseFile) {
        auto file = std::make_unique<CodecFileStream>(nullptr, false, SeriesKind::UUEncoded);
        // The file name is Message as a text: up to its first zero byte.
        if (const int r = file->Open(Message.c_str(), Access::Read, true, 0))
            return r;
        source = std::move(file);
    } else {
        source = std::make_unique<CodecMemoryStream>(std::string_view(Message));
    }
    sourceKind_ = action == kParseFile ? 1 : action;
    parts_.clear();
    boundary_.clear();

    if (MessageHeaders.empty())
        parseHeaders(*source);
    if (const int r = walkMessageHeaders())
        return r;
    if (boundary_.empty()) {
        if (parts_.size() != 1)
            return kNoBoundary;
        MimePart& p = *parts_[0];
        p.bodyOffset = source->Done;
        p.bodyLength = source->Total - source->Done;
        setSizeFromBody(p, p.bodyLength);
        return 0;
    }
    return walkMultipart(*source);
}

// Header lines up to the empty line; a line longer than a piece is joined whole.
int MimeMessage::parseHeaders(CodecStream& source)
{
    char piece[kLineBuffer];
    std::string line;
    while (const size_t n = source.ReadLine(piece, kMaxHeaderPiece)) {
        line.append(piece, n);
        if (line.back() != '\n')
            continue;
        if (isEmptyLine(line))
            return 0;
        appendHeaderLine(MessageHeaders, line);
        line.clear();
    }
    if (!line.empty())
        appendHeaderLine(MessageHeaders, line);
    return 0;
}

int MimeMessage::walkMessageHeaders()
{
    std::string value;
    auto partZero = [&]() -> MimePart& {
        if (parts_.empty())
            parts_.push_back(std::make_unique<MimePart>());
        MimePart& p = *parts_[0];
        p.contentType = ContentType;
        p.contentTypeAttr = ContentTypeAttr;
        return p;
    };
    for (const Header& h : WalkHeaders(MessageHeaders)) {
        if (SameText(h.name, "MIME-Version")) {
            if (h.value != "1.0")
                return kUnknownMimeType;
        } else if (SameText(h.name, "Content-Type")) {
            if (parts_.size() == 1) {
                parts_[0]->contentType = h.value;
                parts_[0]->contentTypeAttr = h.params;
            }
            ContentType = h.value;
            ContentTypeAttr = h.params;
            if (FindParam(h.params, "boundary=", value))
                SetBoundary(value);
        } else if (SameText(h.name, "Content-Transfer-Encoding")) {
            MimePart& p = partZero();
            if (FirstNameParamThatCounts(ContentTypeAttr, value))
                p.name = value;
            p.encoding = LookUpEncoding(h.value);
        } else if (SameText(h.name, "Content-Disposition")) {
            MimePart& p = partZero();
            p.contentDisposition = h.value;
            p.contentDispositionAttr = h.params;
            if (FindParam(h.params, "filename=", value))
                p.filename = value;
            for (std::string& name : NameParams(h.params))
                p.name = std::move(name);
        }
    }
    return 0;
}

// The parts between the boundary lines. A boundary counts only at the start
// of a line; each part's body ends before the line end in front of the next
// boundary line, whichever line end that is.
int MimeMessage::walkMultipart(CodecStream& source)
{
    enum class State { Preamble, Headers, Body } state = State::Preamble;
    const std::string delimiter = "--" + boundary_;
    if (parts_.empty())
        parts_.push_back(std::make_unique<MimePart>());
    bool open = false;
    uint32_t current = 0;
    uint64_t length = 0, start = 0;
    BodyTail tail;
    std::string headerLine;
    bool atLineStart = true, skipLine = false;
    char piece[kLineBuffer];
    while (const size_t n = source.ReadLine(piece, kMaxPartPiece)) {
        const std::string_view v(piece, n);
        const bool lineStart = atLineStart;
        atLineStart = v.back() == '\n';
        if (skipLine) { // the rest of a long boundary line
            skipLine = !atLineStart;
            continue;
        }
        if (lineStart && v.starts_with(delimiter)) {
            if (open) {
                MimePart& p = *parts_[current];
                setSizeFromBody(p, length);
                p.bodyLength = length - tail.lineEnd(length);
                p.bodyOffset = start;
            }
            if (v.substr(delimiter.size()).starts_with("--"))
                return 0;
            const uint32_t next = open ? current + 1 : 0;
            if (next >= kMaxParts)
                return kTooManyParts;
            if (next == 0)
                parts_[0] = std::make_unique<MimePart>(); // nothing of the message headers' part
            else
                parts_.push_back(std::make_unique<MimePart>());
            current = next;
            open = true;
            length = start = 0;
            tail = {};
            headerLine.clear();
            state = State::Headers;
            skipLine = !atLineStart;
            continue;
        }
        switch (state) {
        case State::Preamble: break;
        case State::Headers:
            headerLine += v;
            if (!atLineStart)
                break;
            if (isEmptyLine(headerLine)) {
                state = State::Body;
                start = source.Done;
                walkPartHeaders(*parts_[current]);
            } else {
                appendHeaderLine(parts_[current]->headers, headerLine);
            }
            headerLine.clear();
            break;
        case State::Body:
            length += n;
            tail.add(v);
            break;
        }
    }
    return 0;
}

} // namespace orv::mime
