/*
 * Exposes one shared MimeMessage through numbered properties. GetProp reads message fields, or the
 * fields of one part chosen by index. SetProp routes writes through applyProp, turns an allocation
 * failure into kOutOfMemory, takes any parked code and fills in error text. The message's progress
 * reports reach the callback through fireProgress while base_'s alive token reads true. Getters
 * and setters hold a local copy of the shared pointer, so the message outlives an engine destroyed
 * during the call.
 */
#include "inet/mime_engine.h"

#include "inet/mime/mime_errors.h"
#include "platform/guard.h"

#include <new>

namespace orv {

namespace {

// Part properties are the contiguous ids 7 (kPartContentType) to 17 (kPartSize). For example, 17
// is a part id and 18 (kPartCount) is a message-level id.
bool isPartProp(int id) { return id >= MimeEngine::kPartContentType && id <= MimeEngine::kPartSize; }

} // namespace

netWinsockState& MimeEngine::Winsock()
{
    // A function-local static built on first use and shared by every MimeEngine; each constructor
    // hands it to base_.
    static netWinsockState state;
    return state;
}

void MimeEngine::GlobalInit() { Winsock().GlobalInit(); }

std::unique_ptr<MimeEngine> MimeEngine::Create(void* owner, EngineCallback callback)
{
    // A bad_alloc from new, or from the constructor's make_shared, becomes a null result; any
    // other exception propagates.
    try {
        return std::unique_ptr<MimeEngine>(new MimeEngine(owner, std::move(callback)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

MimeEngine::MimeEngine(void* owner, EngineCallback callback)
    : base_(Winsock(), true), message_(std::make_shared<mime::MimeMessage>()), callback_(std::move(callback)),
      owner_(owner)
{
    // The lambda captures this together with a token from base_, and it forwards progress only
    // while the token reads true.
    message_->SetProgressHandler([this, alive = base_.AliveToken()](uint16_t percent) {
        if (*alive)
            fireProgress(percent);
    });
}

void MimeEngine::fireProgress(uint16_t percent)
{
    // The owner is copied into a local as well, so neither value is read from the engine after the
    // handler has run.
    const EngineCallback callback = callback_; // the handler may destroy the engine
    if (!callback)
        return;
    void* owner = owner_;
    // The percentage travels as the integer of the single event argument, with empty text.
    RunGuarded([&] { callback(owner, kOnProgress, {EventArg{percent, {}}}); });
}

const char* MimeEngine::GetLastError() const
{
    const std::string* text = message_->LastError();
    return text ? text->c_str() : nullptr;
}

// Only part ids are checked, and any other id yields 0. For example, with PartCount 3, index 3 or
// -1 gives kInvalidPartIdx, while index 2 gives 0.
int MimeEngine::Method(int id, int64_t index)
{
    if (isPartProp(id) && (index < 0 || index >= message_->PartCount()))
        return mime::kInvalidPartIdx;
    return 0;
}

PropValue MimeEngine::GetProp(int id, int index)
{
    const auto keep = message_;
    mime::MimeMessage& m = *keep;
    switch (id) {
    case kAction: return int64_t{m.CurrentAction()};
    case kBoundary: return m.Boundary();
    case kContentType: return m.ContentType;
    case kContentTypeAttr: return m.ContentTypeAttr;
    case kMessage: return m.Message;
    case kMessageHeaders: return m.MessageHeaders;
    case kPartCount: return int64_t{m.PartCount()};
    default: break;
    }
    // An id outside both sets reads as integer 0 and records no error.
    if (!isPartProp(id))
        return int64_t{0};
    // Negative indexes are rejected before the cast, which would otherwise turn -1 into
    // 4294967295.
    mime::MimePart* p = index < 0 ? nullptr : m.Part(static_cast<uint32_t>(index));
    if (!p) {
        // The bad index is recorded only as error text; the value itself is the same integer 0 an
        // unset text gives.
        m.SetErrorText(mime::ErrorText(mime::kInvalidPartIdx));
        return int64_t{0};
    }
    switch (id) {
    case kPartContentType: return p->contentType;
    case kPartContentTypeAttr: return p->contentTypeAttr;
    case kPartContentDisposition: return p->contentDisposition;
    case kPartContentDispositionAttr: return p->contentDispositionAttr;
    case kPartEncoding: return int64_t{p->encoding};
    case kPartFilename: return p->filename;
    case kPartName: return p->name;
    case kPartHeaders: return p->headers;
    case kPartSize: return static_cast<int64_t>(p->size);
    case kPartFile:
        if (auto name = m.PartFile(static_cast<uint32_t>(index)))
            return std::move(*name);
        return int64_t{0};
    case kPartData:
        if (auto data = m.PartData(static_cast<uint32_t>(index)))
            return *data;
        return int64_t{0};
    default: return int64_t{0};
    }
}

// Returns 0 or a code; SetProp owns exception handling and the error text.
int MimeEngine::applyProp(int id, int index, const PropValue& value)
{
    mime::MimeMessage& m = *message_;
    switch (id) {
    case kAction: return m.Run(static_cast<int>(PropInt(value)));
    case kBoundary: m.SetBoundary(PropText(value)); return 0;
    case kContentType: m.ContentType = PropText(value); return 0;
    case kContentTypeAttr: m.ContentTypeAttr = PropText(value); return 0;
    case kMessage: m.Message = PropText(value); return 0;
    case kMessageHeaders: m.MessageHeaders = PropText(value); return 0;
    case kPartCount: return m.SetPartCount(static_cast<uint64_t>(PropInt(value)));
    default: break;
    }
    // The cast is used only after the index < 0 test below.
    const uint32_t i = static_cast<uint32_t>(index);
    mime::MimePart* p = index < 0 ? nullptr : m.Part(i);
    if (!p) {
        m.SetErrorText(mime::ErrorText(mime::kInvalidPartIdx));
        return mime::kInvalidPartIdx;
    }
    // Text fields only pick a target here, so one assignment and one RebuildHeaders serve them
    // all. Headers, file and data return early and skip the rebuild, so Headers keeps the text
    // exactly as given.
    std::string* text = nullptr;
    switch (id) {
    case kPartContentType: text = &p->contentType; break;
    case kPartContentTypeAttr: text = &p->contentTypeAttr; break;
    case kPartContentDisposition: text = &p->contentDisposition; break;
    case kPartContentDispositionAttr: text = &p->contentDispositionAttr; break;
    case kPartFilename: text = &p->filename; break;
    case kPartName: text = &p->name; break;
    case kPartEncoding: p->encoding = static_cast<uint32_t>(PropInt(value)); break;
    case kPartHeaders: p->headers = PropText(value); return 0;
    case kPartFile: return m.AttachFile(i, PropText(value));
    case kPartData: return m.AttachData(i, PropText(value));
    // kPartSize never arrives here, because SetProp rejects it first.
    default: return -1;
    }
    if (text)
        *text = PropText(value);
    // The part's header text is regenerated from the field just changed, which includes Encoding.
    mime::RebuildHeaders(*p);
    return 0;
}

int MimeEngine::SetProp(int id, int index, const PropValue& value)
{
    // The rejection happens before any error clearing, so the previous error text survives a -1.
    if (id < kAction || id > kPartCount || id == kPartSize)
        return -1; // changes nothing
    const auto keep = message_; // a progress handler may destroy the engine
    mime::MimeMessage& m = *keep;
    // Only part setters clear the old error; a failing message-level setter without its own text
    // may leave an earlier text in place.
    if (isPartProp(id))
        m.ClearError();
    int code;
    try {
        // A bad_alloc anywhere in applyProp becomes kOutOfMemory; other exceptions propagate.
        code = applyProp(id, index, value);
    } catch (const std::bad_alloc&) {
        code = mime::kOutOfMemory;
    }
    // A successful set can therefore still return nonzero.
    if (code == 0)
        code = m.TakeParked();
    // Out-of-memory always gets its standard text. Another failure with no text gets an empty one,
    // so GetLastError returns "" rather than null.
    if (code == mime::kOutOfMemory)
        m.SetErrorText(mime::ErrorText(mime::kOutOfMemory));
    else if (code != 0 && !m.LastError())
        m.SetErrorText("");
    return code;
}

} // namespace orv
