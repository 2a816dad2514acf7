/*
 * Base of the codec streams: it keeps the byte count Done and the progress marks, and builds a
 * byte-by-byte Write on top of PutChar. Marks fire at 0, step, 2 * step and so on as Done / Total
 * rises, and the destructor reports the marks still left up to 100 for an active stream that has
 * moved bytes.
 */
#include "inet/mime/codec_stream.h"

#include <algorithm>

namespace orv::mime {

CodecStream::CodecStream(ProgressFn progress, uint16_t step) : progress_(std::move(progress)), step_(step) {}

CodecStream::~CodecStream()
{
    if (!Active || step_ == 0 || Done == 0 || !progress_)
        return;
    // With step 30 and 60 the last mark reported, 90 follows, then 100, since 100 is no multiple
    // of 30.
    for (; nextMark_ <= 100; nextMark_ += step_)
        progress_(static_cast<uint16_t>(nextMark_));
    if (100 % step_ != 0)
        progress_(100);
}

int CodecStream::Write(std::string_view bytes)
{
    for (char c : bytes)
        if (const int r = PutChar(static_cast<uint8_t>(c)))
            return r;
    return 0;
}

void CodecStream::AdvanceProgress(uint64_t n)
{
    Done += n;
    if (step_ == 0 || !progress_)
        return;
    // A file that grew after it was opened reads past its Total: 100 at most.
    const uint64_t percent = Total == 0 ? 0 : std::min<uint64_t>(Done * 100 / Total, 100);
    // One large read can pass several marks, and each is reported in order.
    while (nextMark_ <= percent) {
        const uint32_t mark = nextMark_;
        nextMark_ += step_;
        progress_(static_cast<uint16_t>(mark));
    }
}

int CodecStream::TakeError()
{
    const int e = Error;
    Error = 0;
    return e;
}

} // namespace orv::mime
