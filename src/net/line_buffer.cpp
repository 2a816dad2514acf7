#include "net/line_buffer.h"

#include <algorithm>
#include <cstring>

namespace orv {

LineBuffer::LineBuffer(uint16_t capacity) { SetCapacity(capacity); }

void LineBuffer::SetCapacity(uint16_t capacity)
{
    if (capacity != capacity_ || data_.empty()) {
        std::vector<char> fresh(static_cast<size_t>(capacity) + 1);
        data_.swap(fresh);
        capacity_ = capacity;
    }
    Clear();
}

void LineBuffer::Clear()
{
    start_ = 0;
    count_ = 0;
    skipPending_ = false;
}

void LineBuffer::consume(size_t n)
{
    start_ += n;
    count_ -= n;
    if (count_ == 0)
        start_ = 0;
}

void LineBuffer::compact()
{
    if (start_ != 0 && count_ != 0)
        std::memmove(data_.data(), data_.data() + start_, count_);
    start_ = 0;
}

size_t LineBuffer::skipEol(size_t pos, size_t eolIndex)
{
    size_t n = 0;
    while (eolIndex < eol_.size() && n < count_ - (pos - start_) && data_[pos + n] == eol_[eolIndex]) {
        ++n;
        ++eolIndex;
    }
    return n;
}

bool LineBuffer::TakeLine(std::string_view& line)
{
    if (count_ == 0) {
        start_ = 0;
        return false;
    }
    const char* base = data_.data() + start_;
    if (eol_.empty()) {
        line = std::string_view(base, count_);
        consume(count_);
        return true;
    }
    if (!anyOf_) {
        const std::string_view content(base, count_);
        const size_t at = content.find(eol_);
        if (at == std::string_view::npos) {
            compact();
            return false;
        }
        line = content.substr(0, at);
        consume(at + eol_.size());
        return true;
    }
    // Any-of: a line end split across two reads ("\r" | "\n") is skipped,
    // not taken for an empty line. Only a sequence cut short by the end of
    // the buffer waits for its rest: a whole one ("\n" of a bare-LF server)
    // is complete, and the next "\n" is an empty line of its own.
    if (skipPending_) {
        skipPending_ = false;
        const size_t index = eol_.find(base[0]);
        if (index != std::string::npos) {
            const size_t skipped = skipEol(start_, index);
            consume(skipped);
            skipPending_ = count_ == 0 && index + skipped < eol_.size();
            if (count_ == 0)
                return false;
            base = data_.data() + start_;
        }
    }
    for (size_t i = 0; i < count_; ++i) {
        const size_t index = eol_.find(base[i]);
        if (index == std::string::npos)
            continue;
        line = std::string_view(base, i);
        const size_t skipped = skipEol(start_ + i, index);
        // The view stays valid: consuming moves offsets, not bytes.
        start_ += i + skipped;
        count_ -= i + skipped;
        if (count_ == 0) {
            start_ = 0;
            skipPending_ = index + skipped < eol_.size();
        }
        return true;
    }
    compact();
    return false;
}

std::string_view LineBuffer::TakeChunk()
{
    const std::string_view chunk(data_.data() + start_, count_);
    count_ = 0;
    start_ = 0;
    return chunk;
}

size_t LineBuffer::FreeSpace()
{
    if (start_ + count_ >= capacity_ && start_ != 0)
        compact();
    return capacity_ - (start_ + count_);
}

size_t LineBuffer::Append(std::string_view bytes)
{
    const size_t n = std::min(bytes.size(), FreeSpace());
    if (n)
        std::memcpy(FreePtr(), bytes.data(), n);
    count_ += n;
    return n;
}

} // namespace orv
