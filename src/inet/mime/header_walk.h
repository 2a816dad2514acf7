// Reading a header block one header at a time, and the parameters of a
// header ("boundary=", "filename=", "name=").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::mime {

struct Header {
    std::string_view name;   // empty for a line that starts with a blank or control character
    std::string_view value;  // up to the first character of at most 32 or ";"
    std::string_view params; // the rest of the header, continuation lines included
};

// The headers of a block in order (views into block).
std::vector<Header> WalkHeaders(std::string_view block);

// The value of the first "key=" in params (key compared without regard to
// case): a quoted value runs to the next quote, any other ends at a
// character of at most 32 or ";". False when there is none.
bool FindParam(std::string_view params, std::string_view key, std::string& value);

// The value of every "name=" that counts: not preceded by a letter (so
// "filename=" is not one).
std::vector<std::string> NameParams(std::string_view params);
// The first "name=" wherever it stands (a part's Content-Type parameters).
bool FirstNameParam(std::string_view params, std::string& value);
// The first "name=", when it counts.
bool FirstNameParamThatCounts(std::string_view params, std::string& value);

bool SameText(std::string_view a, std::string_view b); // without regard to case

} // namespace orv::mime
