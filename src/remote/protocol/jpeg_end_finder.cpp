#include "remote/protocol/jpeg_end_finder.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

// Markers that stand alone, without a length: the restarts and TEM.
bool standsAlone(uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD7); }

} // namespace

void JpegEndFinder::marker(uint8_t code)
{
    if (code == kEndOfImage) {
        state_ = State::End;
        end_ = offset_ + 1;
    } else if (code == 0xFF) {
        state_ = State::Marker1; // a fill byte
    } else if (code == 0x00 || standsAlone(code)) {
        // 0xFF 0x00 outside a scan is no marker: libjpeg passes over it as
        // it passes over any stray byte between segments.
        state_ = State::Marker0;
    } else if (code == kStartOfImage) {
        state_ = State::Lost; // a second start: not one picture
    } else {
        code_ = code;
        state_ = State::Length0;
    }
}

bool JpegEndFinder::passToFF(const uint8_t* bytes, size_t n, size_t& i)
{
    const void* ff = std::memchr(bytes + i, 0xFF, n - i);
    const size_t at = ff ? size_t(static_cast<const uint8_t*>(ff) - bytes) : n;
    offset_ += at - i;
    i = at;
    return i < n;
}

bool JpegEndFinder::Feed(const uint8_t* bytes, size_t n)
{
    size_t i = 0;
    while (i < n && state_ != State::End && state_ != State::Lost) {
        switch (state_) {
        case State::Start0:
            state_ = bytes[i] == 0xFF ? State::Start1 : State::Lost;
            break;
        case State::Start1:
            state_ = bytes[i] == kStartOfImage ? State::Marker0 : State::Lost;
            break;
        case State::Marker0:
            // Stray bytes before the next marker are passed over, as libjpeg does.
            if (!passToFF(bytes, n, i))
                continue;
            state_ = State::Marker1;
            break;
        case State::Marker1:
            marker(bytes[i]);
            break;
        case State::Length0:
            length_ = uint32_t(bytes[i]) << 8;
            state_ = State::Length1;
            break;
        case State::Length1:
            length_ |= bytes[i];
            if (length_ < 2) {
                state_ = State::Lost;
                break;
            }
            toSkip_ = length_ - 2;
            state_ = toSkip_ > 0 ? State::Skip : (code_ == kStartOfScan ? State::Entropy : State::Marker0);
            break;
        case State::Skip: {
            const size_t take = std::min<size_t>(toSkip_, n - i);
            toSkip_ -= uint32_t(take);
            offset_ += take;
            i += take;
            if (toSkip_ == 0)
                state_ = code_ == kStartOfScan ? State::Entropy : State::Marker0;
            continue;
        }
        case State::Entropy:
            if (!passToFF(bytes, n, i))
                continue;
            state_ = State::EntropyFF;
            break;
        case State::EntropyFF: {
            const uint8_t code = bytes[i];
            if (code == 0x00 || (code >= 0xD0 && code <= 0xD7))
                state_ = State::Entropy; // a stuffed 0xFF or a restart: the scan goes on
            else if (code != 0xFF)
                marker(code); // the scan has ended at a marker (0xFF: a fill byte)
            break;
        }
        case State::End:
        case State::Lost:
            break;
        }
        ++offset_;
        ++i;
    }
    return state_ == State::End;
}

} // namespace orv
