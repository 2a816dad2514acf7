/*
 * Stores registry keys as folders and values as files under a store folder, one subfolder per
 * root. OpenKey walks a key path from the root folder, matching each part regardless of case and
 * creating missing parts when asked, and remembers the folder it reaches. The value calls resolve
 * names inside that folder, then read the file or replace it through ReplaceFileAtomically.
 * OpenKey reports errors in lastError_, with keyMissing_ set when only an entry is absent;
 * ReadBinaryData and WriteBinaryData throw RegistryError instead.
 */
#include "platform/registry/registry.h"

#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "platform/files/unique_fd.h"
#include "platform/registry/registry_error.h"
#include "platform/registry/registry_location.h"
#include "platform/registry/registry_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr mode_t kFolderMode = 0700;

bool isFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Creates every missing folder of an absolute or relative path. On failure
// the error names the folder that could not be made, or the entry in the
// way (a file where a folder should be), and why.
bool makeFolders(const std::string& path, std::string& error)
{
    // Each prefix that ends before a slash is made in turn, and then the whole path; starting at 1
    // skips the root of an absolute path. For "/a/b" the loop tries "/a", then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), kFolderMode) == 0)
            continue;
        // EEXIST alone is not enough, because the existing entry may be a file.
        if (errno != EEXIST) {
            error = "Cannot create folder " + quoted(part) + ": " + std::strerror(errno);
            return false;
        }
        if (!isFolder(part)) {
            error = quoted(part) + " is not a folder";
            return false;
        }
    }
    return true;
}

// Why an existing path cannot serve as a folder: empty when it is missing
// (so it could be made), else the entry in the way or the system's reason.
std::string whyNoFolder(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : quoted(path) + " is not a folder";
    if (errno == ENOENT)
        return {};
    if (errno != ENOTDIR)
        return quoted(path) + ": " + std::strerror(errno);
    // Something above it is not a folder: name that one.
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (::stat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            return quoted(part) + " is not a folder";
    }
    return quoted(path) + ": " + std::strerror(ENOTDIR);
}

} // namespace

const char* RegistryRootName(RegistryRoot root)
{
    // Any root other than LocalMachine maps to the current-user name.
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

TRegistry::TRegistry() : TRegistry(RegistryStoreFolder()) {}

TRegistry::TRegistry(std::string storeFolder) : storeFolder_(std::move(storeFolder)) {}

void TRegistry::SetRootKey(RegistryRoot root)
{
    // Changing the root forgets the open key, because that key's folder lies under the old root.
    CloseKey();
    root_ = root;
}

void TRegistry::CloseKey() { currentFolder_.clear(); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    CloseKey();
    lastError_.clear();
    keyMissing_ = false;
    std::string folder = storeFolder_ + "/" + RegistryRootName(root_);
    if (!isFolder(folder)) {
        if (canCreate) {
            if (!makeFolders(folder, lastError_))
                return false;
        } else {
            // Without creation, a missing root counts as a missing key, while a file in the way or
            // a system error does not.
            lastError_ = whyNoFolder(folder);
            keyMissing_ = lastError_.empty();
            if (keyMissing_)
                lastError_ = "No registry root " + quoted(folder);
            return false;
        }
    }
    for (const std::string& part : SplitKeyPath(key)) {
        if (!IsStorableName(part)) {
            lastError_ = "Invalid key name " + quoted(part);
            return false;
        }
        std::optional<std::string> found = FindEntryIgnoringCase(folder, part);
        if (!found && canCreate) {
            std::string created = folder + "/" + part;
            // EEXIST is accepted because the entry may appear between the lookup and mkdir; the
            // second lookup then gets the name as it exists on disk.
            if (::mkdir(created.c_str(), kFolderMode) != 0 && errno != EEXIST) {
                lastError_ = "Cannot create key " + quoted(created) + ": " + std::strerror(errno);
                return false;
            }
            found = FindEntryIgnoringCase(folder, part);
        }
        if (!found) {
            lastError_ = "No key " + quoted(folder + "/" + part);
            keyMissing_ = true;
            return false;
        }
        folder += "/" + *found;
        // A case-insensitive match may be a value file rather than a key folder.
        if (!isFolder(folder)) {
            lastError_ = quoted(folder) + " is not a key";
            return false;
        }
    }
    currentFolder_ = folder;
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const
{
    return HasCurrentKey() && IsStorableName(name) && FindEntryIgnoringCase(currentFolder_, name).has_value();
}

std::string TRegistry::valuePath(const std::string& name, bool mustExist) const
{
    if (!HasCurrentKey())
        throw RegistryError("No registry key is open", RegistryError::Kind::NoKey);
    if (!IsStorableName(name))
        throw RegistryError("Invalid value name " + quoted(name));
    std::optional<std::string> found = FindEntryIgnoringCase(currentFolder_, name);
    // When a missing value may be created, the name is used as given. An existing value keeps its
    // stored spelling, so a write replaces it rather than adding a twin that differs only in case.
    if (!found && mustExist)
        throw RegistryError("No registry value " + quoted(name), RegistryError::Kind::Missing);
    return currentFolder_ + "/" + found.value_or(name);
}

size_t TRegistry::ReadBinaryData(const std::string& name, void* buffer, size_t size) const
{
    std::string path = valuePath(name, true);
    // O_NONBLOCK keeps open from waiting on a FIFO; fstat then rejects anything that is not a
    // regular file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        throw RegistryError("Cannot read registry value " + quoted(name) + ": " + std::strerror(errno));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw RegistryError("Registry value " + quoted(name) + " is not binary data",
                            RegistryError::Kind::NotBinary);
    // The whole value must fit: a 10-byte file read with size 8 throws TooLarge instead of
    // returning part of the value.
    if (static_cast<unsigned long long>(st.st_size) > size)
        throw RegistryError("Registry value " + quoted(name) + " is larger than the space given for it",
                            RegistryError::Kind::TooLarge);
    // Only the size seen by fstat is read, so a file that grows meanwhile gives its first want
    // bytes.
    size_t want = static_cast<size_t>(st.st_size), got = 0;
    auto* out = static_cast<char*>(buffer);
    while (got < want) {
        ssize_t n = ::read(fd.get(), out + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw RegistryError("Cannot read registry value " + quoted(name) + ": " + std::strerror(errno));
        if (n == 0)
            break; // shrunk meanwhile: what was there is the value
        got += static_cast<size_t>(n);
    }
    return got;
}

void TRegistry::WriteBinaryData(const std::string& name, const void* data, size_t size)
{
    std::string path = valuePath(name, false);
    struct stat st;
    // lstat does not follow a symbolic link, so only a real folder of that name stops the write
    // here.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw RegistryError("Cannot write registry value " + quoted(name) + ": a key of that name is in the way");
    try {
        // The part after the folder and its slash is the entry name, in its stored spelling when
        // the value exists.
        ReplaceFileAtomically(currentFolder_, path.substr(currentFolder_.size() + 1), data, size);
    } catch (const FileError& e) {
        // A FileError from the replacement is rethrown as a RegistryError with the same message.
        throw RegistryError(e.what());
    }
}

} // namespace orv
