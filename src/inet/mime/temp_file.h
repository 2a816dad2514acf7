// Temporary files of the MIME engine: "mim" files in $TMPDIR (else /tmp),
// private to the user.
#pragma once

#include <string>

namespace orv::mime {

// Creates a new empty temporary file; its name, or "" when none could be made.
std::string MakeTempFile();

} // namespace orv::mime
