/*
 * Prepares the process for the Qt targets. StartQt, on its first call only, points the platform at
 * offscreen and the program folder and settings store at TMPDIR, or /tmp. It empties both and
 * creates the application, and later calls return at once. FreshFolder removes and recreates
 * TMPDIR/fuzz-<name>.
 */
#include "fuzz/support/fuzz_env.h"

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvfuzz {

namespace fs = std::filesystem;

namespace {

fs::path scratchRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp");
}

} // namespace

void StartQt()
{
    // Never destroyed: at exit the statics it would need are gone already.
    static QGuiApplication* app = nullptr;
    if (app)
        return;
    // Set before the application exists, so it starts on the offscreen platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ORVRC_HOME", (scratchRoot() / "fuzz-program").c_str(), 1);
    setenv("ORVRC_REGISTRY_DIR", (scratchRoot() / "fuzz-store").c_str(), 1);
    FreshProgramFolder();
    FreshStore();
    // Static because QGuiApplication keeps its argc and argv references for its lifetime.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
}

std::string FreshFolder(const std::string& name)
{
    const fs::path dir = scratchRoot() / ("fuzz-" + name);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir.string();
}

std::string ProgramFolder() { return (scratchRoot() / "fuzz-program").string(); }
std::string FreshProgramFolder() { return FreshFolder("program"); }
std::string StoreFolder() { return (scratchRoot() / "fuzz-store").string(); }
std::string FreshStore() { return FreshFolder("store"); }

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orvfuzz
