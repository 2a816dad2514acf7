// Where the settings live: the program-wide registry key the settings store
// opens, and the two entries of "orvrc.ini" [system] that choose it.
#pragma once

#include "platform/registry/registry.h"

#include <string>

namespace orv {

inline constexpr const char* kDefaultRegistryKey = "\\Software\\QuenDral\\orvclient1";

// The key every settings store opens, read at every open; starts as
// kDefaultRegistryKey. The main window sets it from "orvrc.ini" at start-up.
std::string RegistryKeySetting();
void SetRegistryKeySetting(std::string key);

// "orvrc.ini" in the program folder.
std::string OrvrcIniPath();

// [system] regkey, kDefaultRegistryKey when missing.
std::string ReadRegistryKeyFromIni();

// [system] use_HKEY_MACHINE: the machine root when its lower-cased value is
// "true", else the current user's root (also when the file is missing).
RegistryRoot ReadRegistryRootFromIni();

} // namespace orv
