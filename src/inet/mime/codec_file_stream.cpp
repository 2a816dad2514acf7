/*
 * Implements a CodecStream over POSIX file descriptors, with one buffer that serves reading (the
 * bytes from pos_ to fill_ are unread) and writing (fill_ bytes wait for writeOut). Open turns a
 * run of '?' into a numbered series whose number lives in the caller's counter; for reading it
 * walks the series once to sum the sizes into Total, then reopens the starting file and sets the
 * counter to 0. ReadLine moves into the next file when one runs dry, and NextFile writes out and
 * closes the current file before it opens or creates the next. Failures are kept in Error and
 * returned as codes.
 */
#include "inet/mime/codec_file_stream.h"

#include "inet/mime/mime_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::mime {

namespace {

// Byte 26; ReadLine drops it only at the very end of a text-mode read.
constexpr char kCtrlZ = 26;

const char* extensionOf(SeriesKind kind)
{
    switch (kind) {
    case SeriesKind::UUEncoded: return ".UUE";
    case SeriesKind::Base64: return ".B64";
    case SeriesKind::QuotedPrintable: return ".Q_P";
    }
    // Covers a value cast to SeriesKind that is none of the three kinds.
    return "";
}

uint64_t sizeOf(int fd)
{
    struct stat st {};
    // Size 0 when fstat fails or reports no size; Open then clamps the buffer up to kMinBuffer.
    return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

} // namespace

CodecFileStream::CodecFileStream(uint16_t* counter, bool overwrite, SeriesKind kind, ProgressFn progress, uint16_t step)
    : CodecStream(std::move(progress), step), counter_(counter), kind_(kind)
{
    Overwrite = overwrite;
}

CodecFileStream::~CodecFileStream()
{
    if (writing_)
        Flush();
    close();
}

std::string CodecFileStream::nameFor(uint16_t number) const
{
    if (!numbered_)
        return prefix_;
    std::string digits = std::to_string(number);
    // Padded with zeros to the length of the '?' run but never cut: with prefix "msg", three
    // digits and Base64, number 7 gives msg007.B64 and 1234 gives msg1234.B64.
    if (digits.size() < digits_)
        digits.insert(0, digits_ - digits.size(), '0');
    return prefix_ + digits + extensionOf(kind_);
}

int CodecFileStream::openFile(const std::string& name, bool sequential)
{
    // A zero byte would end the C string early and open a shorter name, so such names are
    // rejected.
    if (name.find('\0') != std::string::npos)
        return kCannotOpen;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kCannotOpen;
    // Only a hint; its result is ignored.
    if (sequential)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    fd_.reset(fd);
    fileName_ = name;
    fill_ = pos_ = 0;
    return 0;
}

int CodecFileStream::createFile(const std::string& name)
{
    if (name.find('\0') != std::string::npos)
        return kCannotCreate;
    // Without Overwrite, O_EXCL makes an existing file fail with EEXIST, returned as kFileExists;
    // with it, the file is truncated.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (Overwrite ? O_TRUNC : O_EXCL);
    const int fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0)
        return errno == EEXIST && !Overwrite ? kFileExists : kCannotCreate;
    fd_.reset(fd);
    fileName_ = name;
    fill_ = pos_ = 0;
    return 0;
}

void CodecFileStream::close()
{
    fd_.reset();
    fill_ = pos_ = 0;
}

int CodecFileStream::Open(const std::string& name, Access access, bool binary, uint32_t bufferSize)
{
    // Checked before close, so a name that is too long leaves the open file as it was.
    if (name.size() > kMaxName)
        return kNameTooLong;
    close();
    Binary = binary;
    writing_ = access == Access::Write;
    // Numbering needs a counter: without one a '?' is part of a plain name.
    const size_t q = counter_ ? name.find('?') : std::string::npos;
    numbered_ = q != std::string::npos;
    if (numbered_) {
        prefix_ = name.substr(0, q);
        digits_ = name.find_first_not_of('?', q);
        digits_ = (digits_ == std::string::npos ? name.size() : digits_) - q;
    } else {
        prefix_ = name;
        digits_ = 0;
    }
    const std::string first = nameFor(numbered_ ? *counter_ : 0);

    // Writing uses the caller's bufferSize; reading replaces it by the first file's size, so a
    // small file gets a small buffer, within the clamp below.
    uint64_t size = bufferSize;
    if (writing_) {
        if (const int r = createFile(first))
            return r;
    } else {
        if (const int r = openFile(first, false))
            return r;
        size = sizeOf(fd_.get());
        Total = size;
        if (numbered_) {
            // Each successful NextFile advances the counter and adds that file's size; the first
            // file that fails to open ends the walk.
            while (NextFile() == 0)
                Total += sizeOf(fd_.get());
            close();
            if (const int r = openFile(first, false))
                return r;
            *counter_ = 0;
        }
    }

    // For example, 100 becomes 1024 and 2 MiB becomes 524288.
    size = std::clamp<uint64_t>(size, kMinBuffer, kMaxBuffer);
    for (;;) {
        try {
            buffer_.assign(static_cast<size_t>(size), '\0');
            return 0;
        } catch (const std::bad_alloc&) {
            // Each allocation failure halves the size while it is 2048 or more, so the last try
            // lies between 1024 and 2047 bytes.
            if (size < 2048) {
                close();
                return kOutOfMemory;
            }
            size /= 2;
        }
    }
}

bool CodecFileStream::refill()
{
    pos_ = fill_ = 0;
    // No descriptor, a write stream or no buffer reads as the end: true with fill_ 0.
    if (!fd_ || writing_ || buffer_.empty())
        return true;
    ssize_t got;
    do
        got = ::read(fd_.get(), buffer_.data(), buffer_.size());
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        Error = kCannotRead;
        return false;
    }
    fill_ = static_cast<size_t>(got);
    return true;
}

size_t CodecFileStream::Read(char* buffer, size_t n)
{
    size_t count = 0;
    while (count < n) {
        // Stops at the end of the current file; Read does not move on to the next file of a
        // series.
        if (pos_ == fill_ && (!refill() || fill_ == 0))
            break;
        const size_t take = std::min(n - count, fill_ - pos_);
        std::memcpy(buffer + count, buffer_.data() + pos_, take);
        pos_ += take;
        count += take;
    }
    AdvanceProgress(count);
    return count;
}

std::string_view CodecFileStream::ReadInPlace(char* scratch, size_t n)
{
    // Lent from the buffer only when it holds them all: a Read would
    // otherwise go on into the next refill.
    if (fill_ - pos_ < n || n == 0)
        return {scratch, Read(scratch, n)};
    const std::string_view bytes(buffer_.data() + pos_, n);
    pos_ += n;
    AdvanceProgress(n);
    return bytes;
}

size_t CodecFileStream::ReadLine(char* buffer, size_t max)
{
    if (max == 0)
        return 0;
    // One byte is kept for the terminating zero.
    const size_t limit = max - 1;
    size_t count = 0;
    bool lineEnd = false;
    while (count < limit && !lineEnd) {
        if (pos_ == fill_) {
            // Done plus this call's count is what has been read so far; once it reaches the Total
            // of the whole series, no further read is tried.
            if (Done + count >= Total)
                break;
            // A read failure returns 0 with an empty buffer, leaving out what this call had
            // copied; Error holds kCannotRead.
            if (!refill()) {
                buffer[0] = '\0';
                return 0;
            }
            if (fill_ == 0) {
                if (NextFile() != 0)
                    break; // no next file: the data ends here
                // A line may run from the end of one file into the start of the next.
                continue;
            }
        }
        const char* from = buffer_.data() + pos_;
        size_t take = std::min(limit - count, fill_ - pos_);
        // Only the bytes that fit within limit are searched, so a longer line comes back in pieces
        // without a LF.
        if (const void* lf = std::memchr(from, '\n', take)) {
            take = static_cast<size_t>(static_cast<const char*>(lf) - from) + 1;
            lineEnd = true;
        }
        std::memcpy(buffer + count, from, take);
        pos_ += take;
        count += take;
    }
    AdvanceProgress(count);
    if (!Binary) {
        // Only a CR LF at the very end of the piece becomes LF; a piece cut between CR and LF
        // keeps its CR.
        if (count > 1 && buffer[count - 2] == '\r' && buffer[count - 1] == '\n') {
            buffer[count - 2] = '\n';
            --count;
        }
        // Ctrl-Z marks the end of a text file; inside the data it is a byte.
        if (count > 0 && buffer[count - 1] == kCtrlZ && Done >= Total)
            --count;
    }
    // count is at most max - 1, so the zero fits in the max bytes of buffer.
    buffer[count] = '\0';
    return count;
}

int CodecFileStream::NextFile()
{
    if (writing_) {
        // A write stream first sends its buffered bytes to the current file; Done starts again at
        // 0 for the new file, while Total keeps counting every byte written.
        if (fill_ > 0 && !writeOut())
            Error = kCannotWrite;
        Done = 0;
    }
    close();
    // 65535 is the last number, so the counter never wraps.
    if (!numbered_ || *counter_ == UINT16_MAX)
        return kNoMoreFiles;
    ++*counter_;
    const std::string next = nameFor(*counter_);
    if (!writing_) {
        if (openFile(next, true) != 0) {
            // A missing next file ends reading, and the counter goes back to the last file that
            // opened.
            --*counter_;
            return kNoMoreFiles;
        }
    } else if (const int r = createFile(next)) {
        return r;
    }
    // Error may still hold a failure from earlier, such as the flush above, so a move that
    // succeeded can return non-zero.
    return Error;
}

bool CodecFileStream::writeOut()
{
    const char* p = buffer_.data();
    size_t left = fill_;
    // fill_ is cleared before the write, so a failed write drops the buffered bytes rather than
    // keeping them for another try.
    fill_ = 0;
    // Without a descriptor, only an empty buffer counts as written.
    if (!fd_)
        return left == 0;
    while (left > 0) {
        const ssize_t n = ::write(fd_.get(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, which keeps the loop from spinning.
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int CodecFileStream::PutChar(uint8_t byte)
{
    if (!writing_ || buffer_.empty()) {
        Error = kCannotWrite;
        return kPutCharFailed;
    }
    auto put = [this](char c) {
        buffer_[fill_++] = c;
        ++Done;
        ++Total;
        // A full buffer is written out at once; a failure sets Error, which the result below
        // reports.
        if (fill_ == buffer_.size() && !writeOut())
            Error = kCannotWrite;
    };
    // Text mode writes LF as CR LF, two bytes counted in Done and Total.
    if (!Binary && byte == '\n')
        put('\r');
    put(static_cast<char>(byte));
    return Error ? kPutCharFailed : 0;
}

int CodecFileStream::Write(std::string_view bytes)
{
    // Text mode goes byte by byte through PutChar so that each LF gets its CR.
    if (!Binary)
        return CodecStream::Write(bytes);
    if (!writing_ || buffer_.empty()) {
        Error = kCannotWrite;
        return kPutCharFailed;
    }
    while (!bytes.empty()) {
        // Copies as much as fits and writes out each full buffer: 10000 bytes into an empty
        // 4096-byte buffer write it out twice and leave 1808 bytes buffered.
        const size_t take = std::min(bytes.size(), buffer_.size() - fill_);
        std::memcpy(buffer_.data() + fill_, bytes.data(), take);
        fill_ += take;
        Done += take;
        Total += take;
        bytes.remove_prefix(take);
        if (fill_ == buffer_.size() && !writeOut())
            Error = kCannotWrite;
        if (Error)
            return kPutCharFailed;
    }
    return Error ? kPutCharFailed : 0;
}

int CodecFileStream::Flush()
{
    // A failed write sets kCannotWrite only when no earlier error is kept, so the first error is
    // the one returned.
    if (fill_ > 0 && !writeOut() && Error == 0)
        Error = kCannotWrite;
    return Error;
}

} // namespace orv::mime
