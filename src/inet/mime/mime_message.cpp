// The message model: part records, attaching, the error text and the parked
// code, running the actions, reset.
#include "inet/mime/mime_message.h"

#include "inet/mime/mime_errors.h"
#include "platform/files/unique_fd.h"

#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::mime {

void MimeMessage::SetBoundary(std::string text)
{
    // A longer text keeps its first 80 bytes, so a 100-character boundary keeps characters 1 to
    // 80.
    if (text.size() > kMaxBoundary)
        text.resize(kMaxBoundary);
    boundary_ = std::move(text);
}

int MimeMessage::SetPartCount(uint64_t n)
{
    // The parts are left unchanged when the count is refused.
    if (n > kMaxParts) {
        SetErrorText(ErrorText(kTooManyParts));
        return kTooManyParts;
    }
    try {
        // Shrinking destroys the trailing parts. Growing appends empty parts, and a bad_alloc
        // part-way keeps those already added.
        if (n < parts_.size())
            parts_.resize(static_cast<size_t>(n));
        while (parts_.size() < n)
            parts_.push_back(std::make_unique<MimePart>());
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return 0;
}

int MimeMessage::AttachFile(uint32_t index, const std::string& fileName)
{
    MimePart* p = Part(index);
    if (!p) {
        SetErrorText(ErrorText(kInvalidPartIdx));
        return kInvalidPartIdx;
    }
    struct stat st {};
    // A name with a zero byte is not opened, since c_str would cut it short. A directory is
    // refused like a missing file.
    const UniqueFd fd(fileName.find('\0') == std::string::npos ? ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    if (!fd || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        SetErrorText(ErrorText(kNoFileGiven));
        return kNoFileGiven;
    }
    try {
        p->file = fileName;
        p->size = static_cast<uint64_t>(st.st_size);
        // The defaults are applied only while the part still has encoding 7bit and no type, so
        // values set before attaching are kept.
        if (p->encoding == k7Bit && p->contentType.empty())
            ApplyFileDefaults(*p, fileName);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return 0;
}

int MimeMessage::AttachData(uint32_t index, std::string bytes)
{
    MimePart* p = Part(index);
    if (!p) {
        SetErrorText(ErrorText(kInvalidPartIdx));
        return kInvalidPartIdx;
    }
    try {
        p->size = bytes.size();
        if (p->encoding == k7Bit && p->contentType.empty())
            ApplyDataDefaults(*p, bytes);
        // The bytes are held as a shared const string, so composeParts can keep its own reference
        // while a progress handler changes the part.
        p->data = std::make_shared<const std::string>(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return 0;
}

int MimeMessage::TakeParked()
{
    const int code = parked_;
    parked_ = 0;
    return code;
}

void MimeMessage::park(int code)
{
    // A zero code leaves the earlier parked code and error text in place.
    if (code == 0)
        return;
    parked_ = code;
    SetErrorText(ErrorText(code));
}

int MimeMessage::Run(int action)
{
    // Only action 0 is refused while busy. Other actions started from a handler run nested. The
    // error text is set to "" rather than cleared.
    if (action == kIdle && currentAction_ != kIdle) {
        SetErrorText("");
        return kBusy;
    }
    // An action started from a progress handler runs inside the running one.
    struct Restore {
        int& current;
        int previous;
        ~Restore() { current = previous; }
    } restore{currentAction_, currentAction_};
    currentAction_ = action;
    // The previous error is cleared first, so LastError afterwards reflects only this action.
    ClearError();
    int code = 0;
    try {
        switch (action) {
        case kIdle:
        case kParseFile:
        case kParseMemory: code = parse(action); break;
        case kComposeFile:
        case kComposeMemory: code = compose(action); break;
        case kReset: reset(); break;
        default: break;
        }
    } catch (const std::bad_alloc&) {
        code = kOutOfMemory;
    }
    // A text set by the action itself is kept, and only otherwise is the fixed text used.
    if (code && !lastError_)
        SetErrorText(ErrorText(code));
    return code;
}

void MimeMessage::reset()
{
    // The progress handler, the parked code and sourceKind_ survive a reset.
    boundary_.clear();
    ContentType.clear();
    ContentTypeAttr.clear();
    Message.clear();
    MessageHeaders.clear();
    parts_.clear();
}

} // namespace orv::mime
