// Replacing a file so that a reader sees either the old bytes or the new ones,
// never a torn mixture: the bytes go to a new file in the same folder, named
// with the program's temporary prefix, and the new file is renamed over the
// old one. A failure or a cancel before the rename removes the new file and
// leaves the old one as it was. Settings are also flushed to disk before the
// rename, and the folder after it, so that a crash loses neither.
#pragma once

#include "platform/files/unique_fd.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// The name of the temporary file starts with this, followed by six random
// characters (leftover_files.h removes those a killed program left).
inline constexpr const char* kTemporaryFilePrefix = ".orvtmp-";

// What a file is for:
// - Settings: private to its owner (0600) and flushed to disk before and
//   after the rename (a few bytes);
// - Document (movies, pages, pictures): readable as the user's umask says,
//   and not flushed: flushing hundreds of megabytes would hold the program
//   for seconds; the file system writes it out as it writes any file.
enum class FileKind { Settings, Document };

// A file written in steps and put in place whole: written under a temporary
// name beside the target, then committed (renamed over the target) or
// discarded. An object that goes without a commit discards.
class AtomicFile {
public:
    // Creates the temporary file in target's folder (everything before the
    // last "/", the current folder when there is none; a link's target is
    // the file it names). Throws FileError when it cannot: a missing or
    // unwritable folder, or a target that is a folder, a device or a pipe.
    explicit AtomicFile(std::string target, FileKind kind = FileKind::Document);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& Target() const { return target_; }
    // The file being written; "" once committed or discarded.
    const std::string& TemporaryPath() const { return temp_; }
    // Its descriptor, for writes at any offset; -1 once committed or discarded.
    int Descriptor() const { return fd_.get(); }

    // Appends bytes. Throws FileError ("Cannot write"); the file is then
    // still to be discarded.
    void Write(std::string_view bytes);
    // Closes the file (settings: flushed first) and renames it over the
    // target (settings: then flushes the folder). Throws FileError naming
    // the step: before the rename the temporary file is then removed and
    // the target left as it was.
    void Commit();
    // Removes the temporary file; the target stays as it was. Nothing once
    // committed.
    void Discard() noexcept;
    bool Committed() const { return committed_; }

private:
    [[noreturn]] void discardAndFail(const char* what, int err);

    std::string target_;
    FileKind kind_;
    std::string folder_;
    std::string temp_;
    UniqueFd fd_;
    bool committed_ = false;
};

// Writes `size` bytes as folder/name with mode 0600. Throws FileError naming
// the step that failed, the path and the reason; the previous file is then
// left untouched and no temporary file stays behind.
void ReplaceFileAtomically(const std::string& folder, const std::string& name, const void* data,
                           size_t size);

// The same for a path: its folder is everything before the last "/" (the
// current folder when there is none).
void ReplaceFileAtomically(const std::string& path, const void* data, size_t size);

} // namespace orv
