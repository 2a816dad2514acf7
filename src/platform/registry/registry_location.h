// Where the registry file store lives.
#pragma once

#include <string>

namespace orv {

// $ORVRC_REGISTRY_DIR when set and not empty, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/orvalen/registry.
std::string RegistryStoreFolder();

} // namespace orv
