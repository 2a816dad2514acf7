// What the fuzz targets that run the program's Qt-based code share: the
// application object on the offscreen platform, and scratch folders inside
// the run's private TMPDIR (the program folder and the settings store are
// pointed there, so nothing outside is read or written).
#pragma once

#include <string>
#include <string_view>

namespace orvfuzz {

// Creates the QGuiApplication (offscreen) once; sets ORVRC_HOME to
// ProgramFolder() below and ORVRC_REGISTRY_DIR to a store of its own.
void StartQt();

// TMPDIR/fuzz-<name>, created empty (whatever an earlier input left is gone).
std::string FreshFolder(const std::string& name);

// The program folder of the run (ORVRC_HOME), emptied by FreshProgramFolder.
std::string ProgramFolder();
std::string FreshProgramFolder();
// The settings store of the run (ORVRC_REGISTRY_DIR), emptied by FreshStore.
std::string StoreFolder();
std::string FreshStore();

void WriteFile(const std::string& path, std::string_view bytes);

} // namespace orvfuzz
