/*
 * Creates one folder level on demand and reports a failure through a replaceable reporter,
 * standard error by default.
 */
#include "platform/files/ensure_directory.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

namespace orv {

namespace {

std::mutex reporterLock;
FolderErrorReporter currentReporter;

// The reporter is copied under the lock and called outside it, so a reporter may call
// SetFolderErrorReporter itself without deadlock.
void report(const std::string& text)
{
    FolderErrorReporter reporter;
    {
        std::lock_guard<std::mutex> guard(reporterLock);
        reporter = currentReporter;
    }
    if (reporter)
        reporter(text);
    else
        std::cerr << text << std::endl;
}

} // namespace

FolderErrorReporter SetFolderErrorReporter(FolderErrorReporter reporter)
{
    std::lock_guard<std::mutex> guard(reporterLock);
    std::swap(currentReporter, reporter);
    return reporter;
}

bool EnsureDirectory(const std::string& folder)
{
    namespace fs = std::filesystem;
    // A trailing "\" from a stored folder is a separator, not part of the name.
    std::string path = folder;
    // The size check keeps a lone "\".
    if (path.size() > 1 && path.back() == '\\')
        path.pop_back();

    std::error_code ec;
    if (!path.empty() && fs::is_directory(path, ec))
        return true;
    if (!path.empty()) {
        // Errors are ignored here; success is judged by a folder existing afterwards, which also
        // covers one created meanwhile.
        fs::create_directory(path, ec);
        if (fs::is_directory(path, ec))
            return true;
    }
    // An empty path is reported too; the text shows the folder as given.
    report(kErrorCreatingDirectory + folder);
    return false;
}

} // namespace orv
