// The error the registry layer raises for a key or value it cannot use.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace orv
