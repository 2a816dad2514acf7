// The registry in a folder of files. Each root (hive) is a folder
// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE" under the store folder; each
// component of a key path is a folder, matched without regard to case; each
// binary value is a file named after the value holding exactly its bytes.
// Folders are created 0700 and files 0600; a value is replaced atomically.
//
// Only binary values live in the store: an entry of another kind where a
// value is looked for (a folder, say) is a value of another type.
#pragma once

#include <cstddef>
#include <string>

namespace orv {

enum class RegistryRoot { CurrentUser, LocalMachine };

// The folder name of a root.
const char* RegistryRootName(RegistryRoot root);

class TRegistry {
public:
    // A store under RegistryStoreFolder().
    TRegistry();
    explicit TRegistry(std::string storeFolder);

    RegistryRoot RootKey() const { return root_; }
    // Closes the current key.
    void SetRootKey(RegistryRoot root);

    // Opens the key under the root ("\Software\X" or "Software\X"), creating
    // missing components when canCreate is set. Returns false when the key
    // cannot be opened or created; LastError() then says why (the path and
    // the reason), and KeyMissing() whether it failed only because the key
    // does not exist (nothing in the way, nothing unreadable).
    bool OpenKey(const std::string& key, bool canCreate);
    bool KeyMissing() const { return keyMissing_; }
    void CloseKey();
    bool HasCurrentKey() const { return !currentFolder_.empty(); }
    // The folder of the open key; empty when none is open.
    const std::string& CurrentFolder() const { return currentFolder_; }
    const std::string& LastError() const { return lastError_; }

    // Whether the open key holds an entry of that name (of any kind).
    bool ValueExists(const std::string& name) const;

    // Copies the value's bytes to the start of `buffer` and returns their
    // count. Throws RegistryError when no key is open, the value is missing,
    // is not a binary value, is larger than `size`, or cannot be read.
    size_t ReadBinaryData(const std::string& name, void* buffer, size_t size) const;

    // Creates or replaces the value with `size` bytes. Throws RegistryError
    // when it cannot; the previous value is then left as it was.
    void WriteBinaryData(const std::string& name, const void* data, size_t size);

private:
    std::string valuePath(const std::string& name, bool mustExist) const;

    std::string storeFolder_;
    RegistryRoot root_ = RegistryRoot::CurrentUser;
    std::string currentFolder_;
    std::string lastError_;
    bool keyMissing_ = false;
};

} // namespace orv
