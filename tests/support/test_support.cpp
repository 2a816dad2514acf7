/*
 * Environment guards save a variable's value, or the fact that it was unset, before setting it,
 * and put that back when destroyed; ScratchHome does this for both folders it makes inside its
 * temporary directory. The waits run the Qt event loop in slices of at most 10 ms with a 1 ms
 * sleep between them, so timers and queued events land while the test waits.
 */
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <cstdlib>
#include <dirent.h>

namespace orvtest {

namespace {
void remember(const char* name, std::string& old, bool& had)
{
    const char* v = std::getenv(name);
    // had tells an unset variable from an empty one, so restore can unset it instead of setting
    // "".
    had = v != nullptr;
    if (v)
        old = v;
}
void restore(const char* name, const std::string& old, bool had)
{
    if (had)
        setenv(name, old.c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

ScratchHome::ScratchHome()
{
    remember("ORVRC_HOME", oldHome_, hadHome_);
    remember("ORVRC_REGISTRY_DIR", oldRegistry_, hadRegistry_);
    // Both folders exist before the variables point at them.
    QDir(dir_.path()).mkpath("home");
    QDir(dir_.path()).mkpath("registry");
    setenv("ORVRC_HOME", path().c_str(), 1);
    setenv("ORVRC_REGISTRY_DIR", registryPath().c_str(), 1);
}

ScratchHome::~ScratchHome()
{
    restore("ORVRC_HOME", oldHome_, hadHome_);
    restore("ORVRC_REGISTRY_DIR", oldRegistry_, hadRegistry_);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    if (const char* old = std::getenv(name))
        old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

std::string ScratchHome::path() const { return dir_.path().toStdString() + "/home"; }
std::string ScratchHome::registryPath() const { return dir_.path().toStdString() + "/registry"; }
std::string ScratchHome::file(const std::string& name) const { return path() + "/" + name; }

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // pred is asked once more after the deadline, so a condition met during the last slice
        // still counts.
        if (t.elapsed() > timeoutMs)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

int openDescriptorCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    // For example, stdin, stdout, stderr and the listing give 4 entries, and the result is 3.
    return n - 1; // the descriptor of the listing itself
}

} // namespace orvtest
