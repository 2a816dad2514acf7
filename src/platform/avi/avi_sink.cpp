/*
 * Implements the sink over an AtomicFile: writes go to its descriptor through pwritev at explicit
 * offsets, Close commits the file into place and Remove discards it. The writer settings live in
 * one function-local static. WriterSettings fills an empty openSink with OpenFileSink on first
 * use, and ScopedAviWriterSettings swaps the whole struct in and restores the saved copy when
 * destroyed.
 */
#include "platform/avi/avi_sink.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"

#include <cerrno>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace orv::avi {

namespace {

class FileSink : public AviSink {
public:
    explicit FileSink(std::unique_ptr<AtomicFile> file) : file_(std::move(file)) {}

    bool WriteAt(uint64_t offset, std::initializer_list<std::span<const uint8_t>> pieces) override
    {
        std::vector<iovec> iov;
        iov.reserve(pieces.size());
        // Empty pieces are skipped, so a call whose pieces are all empty writes nothing and
        // returns true.
        for (const auto& p : pieces)
            if (!p.empty())
                iov.push_back({const_cast<uint8_t*>(p.data()), p.size()});
        size_t first = 0;
        while (first < iov.size()) {
            const ssize_t n = ::pwritev(file_->Descriptor(), iov.data() + first, int(iov.size() - first), off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes counts as a failure, so the loop cannot spin without progress.
            if (n <= 0)
                return false;
            offset += uint64_t(n);
            // Skip what was written; a piece written in part goes on from where it stopped.
            auto left = size_t(n);
            // Take pieces of 8 and 100 bytes and n of 50. The first piece is passed and left
            // becomes 42, so the second piece goes on from its byte 42 with 58 bytes left.
            while (first < iov.size() && left >= iov[first].iov_len)
                left -= iov[first++].iov_len;
            if (left > 0) {
                iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + left;
                iov[first].iov_len -= left;
            }
        }
        return true;
    }

    bool Truncate(uint64_t size) override { return ::ftruncate(file_->Descriptor(), off_t(size)) == 0; }

    bool Close() override
    {
        try {
            file_->Commit();
            return true;
        } catch (const FileError&) {
            return file_->Committed(); // in place; only the folder could not be flushed
        }
    }

    void Remove() override { file_->Discard(); }

private:
    std::unique_ptr<AtomicFile> file_;
};

AviWriterSettings& Current()
{
    static AviWriterSettings settings;
    return settings;
}

} // namespace

std::unique_ptr<AviSink> OpenFileSink(const std::string& path)
{
    try {
        // An AtomicFile that throws FileError while it is being made gives null, which OpenFile
        // reports as kErrFileOpen.
        return std::make_unique<FileSink>(std::make_unique<AtomicFile>(path));
    } catch (const FileError&) {
        return nullptr;
    }
}

const AviWriterSettings& WriterSettings()
{
    AviWriterSettings& s = Current();
    if (!s.openSink)
        s.openSink = OpenFileSink;
    return s;
}

ScopedAviWriterSettings::ScopedAviWriterSettings(AviWriterSettings replacement) : saved_(WriterSettings())
{
    if (!replacement.openSink)
        replacement.openSink = OpenFileSink;
    Current() = std::move(replacement);
}

ScopedAviWriterSettings::~ScopedAviWriterSettings() { Current() = saved_; }

} // namespace orv::avi
