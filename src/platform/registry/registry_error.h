// The error the registry layer raises for a key or value it cannot use.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

class RegistryError : public std::runtime_error {
public:
    enum class Kind {
        Failure,     // the file system refused (I/O, permissions, names)
        NoKey,       // no key is open
        Missing,     // no such value
        NotBinary,   // the entry is not a binary value
        TooLarge,    // the value is larger than the space given for it
    };

    explicit RegistryError(const std::string& message, Kind kind = Kind::Failure)
        : std::runtime_error(message), kind_(kind)
    {
    }

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace orv
