// The client program run whole, as a user's session ends it: a termination
// signal or the display going away closes the main window as its close
// button does (the settings are written), also while a message box is open,
// and nothing is left behind at the exit (the sanitizer build checks every
// child for leaks and aborts on one). At its start the client takes all
// the open files the system allows it.
#include "child_process.h"
#include "fakes/scripted_peer.h"
#include "main_window_fixture.h"
#include "support/scoped_state.h"

#include <QDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace orv;
using orvtest::ChildProcess;

namespace {

std::string ReadText(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A display server of the test's own: Xvfb picks a free display and names it.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& errorFile)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp"}, orvtest::EnvChanges{},
            errorFile, fds[1]);
        ::close(fds[1]);
        // The number, then a line end; the pipe stays open as long as the
        // server, which fails when it cannot write all of it.
        reader_ = fds[0];
        std::string number;
        pollfd ready{reader_, POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 30000) == 1 && ::read(reader_, &c, 1) == 1 && c != '\n')
            number += c;
        if (c == '\n' && !number.empty())
            name_ = ":" + number;
    }
    ~PrivateDisplay()
    {
        server_.reset();
        if (reader_ >= 0)
            ::close(reader_);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; } // empty: it did not start
    void goAway()
    {
        if (server_)
            server_->signal(SIGTERM);
    }

private:
    std::unique_ptr<ChildProcess> server_;
    int reader_ = -1;
    std::string name_;
};

} // namespace

class ProgramExitTest : public orvtest::MainWindowTest {
protected:
    // A store the client connects with at start-up, its window size damaged
    // so that the close writes a size of its own (the default, 640 x 480).
    void prepareStore()
    {
        if (!host.port())
            useHost(true);
        QFile::remove(QString::fromStdString(registryFile("DISKMAN")));
        editConfig([&](ConfigRecord& c) {
            c.SetHostPort(host.port());
            c.SetAutoConnect(true);
            c.SetWindowWidth(1);
            c.SetWindowHeight(16384);
        });
    }

    // The client runs its loop: it polls the host.
    bool waitForPolls(int after)
    {
        return orvtest::waitUntil([&] { return host.countOf(700) >= after + 2; }, 60000);
    }

    // What the close writes: the records only it writes, and the window size.
    void expectTheCloseWroteTheSettings(const std::string& label)
    {
        tregconfig store;
        ConfigRecord config;
        store.ReadConfig(config);
        EXPECT_EQ(QSize(config.WindowWidth(), config.WindowHeight()), QSize(640, 480)) << label;
        DiskManRecord diskman;
        store.ReadDiskMan(diskman);
        EXPECT_TRUE(diskman.TouchedFlag()) << label;
        EXPECT_FALSE(storedValue("FTPSETTINGS").isEmpty()) << label;
    }

    std::string errors(const std::string& name) const { return ReadText(home.file(name)); }
};

TEST_F(ProgramExitTest, ATerminationSignalClosesTheRunningClientAsItsCloseButtonDoes)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string label = strsignal(signal);
        const std::string errorFile = "stderr-" + std::to_string(signal) + ".txt";
        prepareStore();
        const int polls = host.countOf(700);
        ChildProcess client({orvtest::ClientProgram()}, {}, home.file(errorFile));
        ASSERT_TRUE(client.started());
        ASSERT_TRUE(waitForPolls(polls)) << label << "\n" << errors(errorFile);
        client.signal(signal);
        const auto exit = client.waitForExit();
        ASSERT_TRUE(exit.has_value()) << label;
        EXPECT_TRUE(exit->exited && exit->code == 0)
            << label << ": " << (exit->exited ? "code " : "signal ") << exit->code << "\n" << errors(errorFile);
        expectTheCloseWroteTheSettings(label);
    }
}

// The connect-failure box is a loop of its own: the close runs inside it,
// and the camera manager of the failed attempt must still go at the exit.
TEST_F(ProgramExitTest, ClosingWithTheConnectFailureBoxOpenLeavesNothingBehind)
{
    prepareStore();
    host.setCredentials("admin", "other"); // the login fails: 802
    ChildProcess client({orvtest::ClientProgram()}, {}, home.file("stderr.txt"));
    ASSERT_TRUE(client.started());
    // Once the login's exchange is over, the client is inside the box (or
    // on its way there, still inside the login's wait).
    ASSERT_TRUE(orvtest::waitUntil(
        [&] {
            for (const auto& r : host.requests())
                if (r.complete && r.request.code == 731 && r.status == 802 && r.finished)
                    return true;
            return false;
        },
        60000))
        << errors("stderr.txt");
    client.signal(SIGTERM);
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited && exit->code == 0)
        << (exit->exited ? "code " : "signal ") << exit->code << "\n" << errors("stderr.txt");
    EXPECT_EQ(errors("stderr.txt").find("LeakSanitizer"), std::string::npos) << errors("stderr.txt");
    expectTheCloseWroteTheSettings("box open");
}

// The window system's library ends the process itself when the display goes
// (exit code 1); the settings are written before it does.
TEST_F(ProgramExitTest, TheDisplayGoingAwayClosesTheClientAsItsCloseButtonDoes)
{
    ASSERT_EQ(access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb is installed by ./dev";
    prepareStore();
    PrivateDisplay display(home.file("xvfb.txt"));
    ASSERT_FALSE(display.name().empty()) << ReadText(home.file("xvfb.txt"));
    const int polls = host.countOf(700);
    ChildProcess client({orvtest::ClientProgram()}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display.name()}},
                        home.file("stderr.txt"));
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(waitForPolls(polls)) << errors("stderr.txt") << ReadText(home.file("xvfb.txt"));
    display.goAway();
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited) << "signal " << exit->code << "\n" << errors("stderr.txt");
    EXPECT_NE(errors("stderr.txt").find("the display went away"), std::string::npos) << errors("stderr.txt");
    EXPECT_EQ(errors("stderr.txt").find("LeakSanitizer"), std::string::npos) << errors("stderr.txt");
    expectTheCloseWroteTheSettings("display gone");
}

// The start-up version check waits for a server that never answers: the
// client still ends at once when told to, and cleanly (the sanitizers and
// the leak check watch the interrupted thread and its component).
TEST_F(ProgramExitTest, TheClientEndsCleanlyWhileTheVersionServerStalls)
{
    std::atomic<bool> asked{false};
    orvtest::ScriptedPeer stalled([&](orvtest::PeerConnection& c) {
        if (!c.readSome(60000).empty())
            asked = true;
        c.waitForClose(120000);
    });
    prepareStore();
    editConfig([](ConfigRecord& c) { c.SetNoVersionCheck(false); });
    const std::string url = "http://127.0.0.1:" + std::to_string(stalled.port()) + "/orvrcver.txt";
    ChildProcess client({orvtest::ClientProgram()}, {{"ORVRC_VERSION_URL", url}}, home.file("stderr.txt"));
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(orvtest::waitUntil([&] { return asked.load(); }, 60000)) << errors("stderr.txt");
    client.signal(SIGTERM);
    const auto exit = client.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited && exit->code == 0)
        << (exit->exited ? "code " : "signal ") << exit->code << "\n" << errors("stderr.txt");
    EXPECT_EQ(errors("stderr.txt").find("LeakSanitizer"), std::string::npos) << errors("stderr.txt");
    EXPECT_EQ(errors("stderr.txt").find("newer version"), std::string::npos) << errors("stderr.txt");
    stalled.join();
    expectTheCloseWroteTheSettings("version server stalled");
}

// "New Remote Control Window..." starts the program file again: nothing
// limits the copies, and each has its own connection to the host.
TEST_F(ProgramExitTest, TwoCopiesOfTheClientRunSideBySideEachWithItsConnection)
{
    prepareStore();
    const int logins = host.countOf(731);
    const int polls = host.countOf(700);
    ChildProcess first({orvtest::ClientProgram()}, {}, home.file("stderr-1.txt"));
    ChildProcess second({orvtest::ClientProgram()}, {}, home.file("stderr-2.txt"));
    ASSERT_TRUE(first.started() && second.started());
    ASSERT_TRUE(orvtest::waitUntil([&] { return host.countOf(731) >= logins + 2; }, 60000))
        << errors("stderr-1.txt") << errors("stderr-2.txt");
    ASSERT_TRUE(waitForPolls(polls));
    for (ChildProcess* client : {&first, &second}) {
        client->signal(SIGTERM);
        const auto exit = client->waitForExit();
        ASSERT_TRUE(exit.has_value());
        EXPECT_TRUE(exit->exited && exit->code == 0) << (exit->exited ? "code " : "signal ") << exit->code;
    }
    EXPECT_EQ(errors("stderr-1.txt").find("LeakSanitizer"), std::string::npos) << errors("stderr-1.txt");
    EXPECT_EQ(errors("stderr-2.txt").find("LeakSanitizer"), std::string::npos) << errors("stderr-2.txt");
}

// The soft open-file limit it was started with is raised to the hard one.
TEST_F(ProgramExitTest, TheClientRaisesItsOpenFileLimitToTheHardOneAtStart)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_GT(limit.rlim_max, rlim_t{256}) << "the hard open-file limit leaves no room to raise";
    prepareStore();
    const int polls = host.countOf(700);
    std::string soft, hard;
    {
        orvtest::ScopedResourceLimit started(RLIMIT_NOFILE, 256); // inherited by the child
        ASSERT_TRUE(started.active());
        ChildProcess client({orvtest::ClientProgram()}, {}, home.file("stderr.txt"));
        ASSERT_TRUE(client.started());
        ASSERT_TRUE(waitForPolls(polls)) << errors("stderr.txt");
        std::istringstream limits(ReadText("/proc/" + std::to_string(client.pid()) + "/limits"));
        for (std::string line; std::getline(limits, line);)
            if (line.starts_with("Max open files"))
                std::istringstream(line.substr(14)) >> soft >> hard;
        client.signal(SIGTERM);
        ASSERT_TRUE(client.waitForExit().has_value());
    }
    const std::string expected = limit.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_max);
    EXPECT_EQ(hard, expected);
    EXPECT_EQ(soft, expected);
}
