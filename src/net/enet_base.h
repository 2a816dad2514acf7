// The exception base of the network components: the message is the decimal
// code, ": " and the text; the code stays in Code and the text in Text.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

class EnetBase : public std::runtime_error {
public:
    EnetBase(int code, const std::string& text);
    int Code;
    std::string Text;
};

} // namespace orv
