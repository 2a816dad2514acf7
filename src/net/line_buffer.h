// The receive buffer of a connection: bytes not yet delivered, split into
// lines at an end-of-line sequence (exactly, or at any of its bytes), or
// handed out whole as chunks. Capacity is the longest delivery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class LineBuffer {
public:
    explicit LineBuffer(uint16_t capacity = 2048);

    // A new capacity empties the buffer; throws std::bad_alloc.
    void SetCapacity(uint16_t capacity);
    uint16_t Capacity() const { return capacity_; }

    // No end of line (empty) makes every delivery one line of all buffered bytes.
    void SetEOL(std::string_view eol) { eol_.assign(eol.data(), eol.size()); }
    const std::string& EOL() const { return eol_; }
    // Any-of: a line ends at the first byte that is any byte of the EOL.
    void SetAnyOf(bool on) { anyOf_ = on; }
    bool AnyOf() const { return anyOf_; }

    void Clear();
    size_t Count() const { return count_; }

    // The next complete line without its end of line; false when there is
    // none (what is buffered then moves to the front). The view stays valid
    // until the buffer is written again.
    bool TakeLine(std::string_view& line);
    // Everything buffered; empties the buffer.
    std::string_view TakeChunk();

    // Room behind the buffered bytes (moved to the front when that helps),
    // where the next read goes; Commit counts what was read there.
    size_t FreeSpace();
    char* FreePtr() { return data_.data() + start_ + count_; }
    void Commit(size_t n) { count_ += n; }

    // Appends bytes (at most the free space); returns how many were taken.
    size_t Append(std::string_view bytes);

private:
    void compact();
    void consume(size_t n);
    size_t skipEol(size_t pos, size_t eolIndex); // returns bytes skipped

    std::vector<char> data_;
    uint16_t capacity_ = 0;
    size_t start_ = 0;
    size_t count_ = 0;
    std::string eol_;
    bool anyOf_ = false;
    bool skipPending_ = false;
};

} // namespace orv
