// Small helpers shared by the tests: scratch folders and event-loop waits.
#pragma once

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>

namespace orvtest {

// A scratch folder removed at the end of the test; also points ORVRC_HOME and
// ORVRC_REGISTRY_DIR into it so that no test touches the user's own files.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    std::string path() const;                       // the program folder
    std::string registryPath() const;               // the settings store root
    std::string file(const std::string& name) const; // path() + "/" + name

private:
    QTemporaryDir dir_;
    std::string oldHome_, oldRegistry_;
    bool hadHome_ = false, hadRegistry_ = false;
};

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

// Runs the event loop for ms milliseconds, for a test that means to let time
// pass (to show that something does NOT happen, or to let stray events land).
// A test waiting for something waits for that thing with waitUntil.
void pumpFor(int ms);

// Number of open file descriptors of this process (from /proc/self/fd).
int openDescriptorCount();

} // namespace orvtest
