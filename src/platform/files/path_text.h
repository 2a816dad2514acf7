// Paths as Qt strings. A path the program holds is the file system's own
// bytes (what the file dialogs give and what every reader and writer opens),
// never Latin-1 text like the stored records' names: a name with letters
// beyond ASCII must reach the disk as it was chosen.
#pragma once

#include <QString>
#include <string>

namespace orv {

QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

} // namespace orv
