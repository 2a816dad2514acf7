// How a codec run ends: the errors its streams kept.
#pragma once

#include "inet/mime/codec_stream.h"
#include "inet/mime/mime_errors.h"

namespace orv::mime {

// The input's error, where "no more files" counts as the normal end.
inline int TakeInputError(CodecStream& input)
{
    const int e = input.TakeError();
    return e == kNoMoreFiles ? 0 : e;
}

// The first non-zero of the codes, in order.
inline int FirstFailure(std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c)
            return c;
    return 0;
}

// Ends a run over input: a failed run leaves the input inactive.
inline int EndRun(CodecStream& input, int result)
{
    if (result)
        input.Active = false;
    return result;
}

// True when the output, after a line, holds more than limit - reserve bytes.
inline bool OutputFull(const CodecStream& output, uint64_t limit, uint64_t reserve)
{
    return limit != 0 && output.Done + reserve > limit;
}

} // namespace orv::mime
