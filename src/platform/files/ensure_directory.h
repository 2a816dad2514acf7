// Creating the data folder when it is missing.
#pragma once

#include <functional>
#include <string>

namespace orv {

// Shows a failure to the user as an error dialog with an OK button. The
// application sets one that opens a message box; until then the text goes to
// standard error.
using FolderErrorReporter = std::function<void(const std::string& text)>;

// Installs the reporter (an empty one restores the default) and returns the
// one it replaces.
FolderErrorReporter SetFolderErrorReporter(FolderErrorReporter reporter);

// The start of the text that reports a folder that cannot be created.
inline constexpr const char* kErrorCreatingDirectory = "Error creating directory : ";

// Creates the folder when it does not exist, one level only (its parent must
// exist). A failure is reported as kErrorCreatingDirectory + folder and the
// call returns normally. True when the folder is there afterwards.
bool EnsureDirectory(const std::string& folder);

} // namespace orv
