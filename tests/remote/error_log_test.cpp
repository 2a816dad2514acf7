/*
 * Checks terrorlog, which, while it is switched on and has a file name, appends each Add line
 * ended by CR LF to that file. The cases are: creating the file, starting a fresh line after an
 * unfinished last one, ignoring Add while off or unnamed, and two log objects writing one file
 * from several threads. They also cover files that cannot be read, cannot be written or are not
 * regular files, where Add must neither throw nor harm what is there. Permission cases drop file
 * rights on a worker thread and skip when file modes are not enforced.
 */
#include "remote/log/error_log.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

using orvtest::readFile;
using orvtest::writeFile;

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.valid());
        // Reachable by the unprivileged user of runWithoutFileRights.
        ::chmod(dir_.path().c_str(), 0755);
    }
    std::string path(const std::string& name) const { return dir_.file(name); }

    // A log switched on and writing to the named file.
    static void open(terrorlog& log, const std::string& file)
    {
        log.SetFileName(file);
        log.SetOn(true);
    }

    // Runs fn on a thread whose file accesses are checked as an unprivileged
    // user, so that file modes hold even when the tests run as root. Returns
    // false (and runs nothing) when the rights cannot be dropped here.
    static bool runWithoutFileRights(const std::function<void()>& fn)
    {
        // On Linux the file-system user and group ids belong to a single thread, so changing them
        // inside the worker leaves the test's other threads alone, and the change ends with the
        // thread. setfsuid returns the id in force, and a call with -1 changes nothing, so that
        // call reports whether the switch took hold; if it did not, ran stays false and fn is not
        // run.
        bool ran = false;
        std::thread worker([&] {
            if (::geteuid() == 0) {
                ::setfsgid(65534);
                ::setfsuid(65534);
                if (::setfsuid(static_cast<uid_t>(-1)) != 65534)
                    return;
            }
            ran = true;
            fn();
        });
        worker.join();
        return ran;
    }

    orvtest::ScratchFolder dir_;
};

TEST_F(ErrorLogTest, MissingFileIsCreatedWithTheOneLine)
{
    terrorlog log;
    open(log, path("events.txt"));
    log.Add("Orvalen Remote Control started at 01/02/2005 10:11:12");
    EXPECT_EQ(readFile(path("events.txt")), "Orvalen Remote Control started at 01/02/2005 10:11:12\r\n");
}

TEST_F(ErrorLogTest, LinesAreAppendedToWhatIsThere)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // A line break is added before the new line only when the file lacks a final one. A file
    // ending in a bare LF is appended to directly, and its LF endings are left as they are.
    const Case cases[] = {
        {"", "new\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\nnew\r\n"},
        {"a\nb\n", "a\nb\nnew\r\n"},
        {"a\r\nunfinished", "a\r\nunfinished\r\nnew\r\n"}, // the new line starts on a line of its own
    };
    for (const Case& c : cases) {
        writeFile(path("log.txt"), c.before);
        terrorlog log;
        open(log, path("log.txt"));
        log.Add("new");
        EXPECT_EQ(readFile(path("log.txt")), c.after) << c.before;
    }
}

TEST_F(ErrorLogTest, NothingIsWrittenWhenOffOrWithoutFileName)
{
    terrorlog log;
    EXPECT_FALSE(log.IsOn());
    EXPECT_EQ(log.FileName(), "");
    log.SetFileName(path("debug.txt"));
    log.Add("ignored");
    EXPECT_FALSE(fs::exists(path("debug.txt")));

    writeFile(path("debug.txt"), "kept\r\n");
    log.Add("ignored");
    EXPECT_EQ(readFile(path("debug.txt")), "kept\r\n");

    log.SetOn(true);
    log.Add("written");
    log.SetOn(false);
    log.Add("ignored");
    EXPECT_EQ(readFile(path("debug.txt")), "kept\r\nwritten\r\n");

    terrorlog unnamed;
    unnamed.SetOn(true);
    EXPECT_NO_THROW(unnamed.Add("nowhere"));
}

TEST_F(ErrorLogTest, TwoWritersOnOneFileFromSeveralThreadsLoseNoLineAndTearNone)
{
    const std::string file = path("errors.txt");
    terrorlog first, second;
    open(first, file);
    open(second, file);

    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    // Long lines of varying length, so that torn or interleaved writes show.
    auto lineOf = [](int thread, int i) {
        return "thread " + std::to_string(thread) + " line " + std::to_string(i) + " " +
               std::string(static_cast<std::size_t>(200 + (i * 37) % 3000), static_cast<char>('a' + thread));
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Even threads share the first object and odd ones the second, so both one object used
            // from two threads and two objects on one file are exercised.
            terrorlog& log = (t % 2 == 0) ? first : second;
            for (int i = 0; i < kLines; ++i)
                log.Add(lineOf(t, i));
        });
    for (auto& t : threads)
        t.join();

    const std::string content = readFile(file);
    std::map<std::string, int> seen;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the file ends inside a line";
        ++seen[content.substr(start, end - start)];
        start = end + 2;
    }
    // 1200 distinct lines, each counted exactly once, rule out lost lines as well as torn ones,
    // since a torn line would add an unexpected key.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            ASSERT_EQ(seen[lineOf(t, i)], 1) << "thread " << t << " line " << i;
}

TEST_F(ErrorLogTest, UnreadableLogKeepsItsContent)
{
    const std::string file = path("alarms.txt");
    writeFile(file, "old alarm 1\r\nold alarm 2\r\n");
    ::chmod(file.c_str(), 0222);
    bool couldRead = true;
    const bool ran = runWithoutFileRights([&] {
        const int fd = ::open(file.c_str(), O_RDONLY);
        couldRead = fd >= 0;
        if (fd >= 0)
            ::close(fd);
        terrorlog log;
        open(log, file);
        EXPECT_NO_THROW(log.Add("new alarm"));
    });
    // The expectation inside the worker has already run. The content check is skipped when the
    // worker never ran or could still open the file for reading.
    if (!ran || couldRead)
        GTEST_SKIP() << "file modes cannot be enforced here";
    EXPECT_EQ(readFile(file), "old alarm 1\r\nold alarm 2\r\nnew alarm\r\n");
}

TEST_F(ErrorLogTest, ReadOnlyLogIsLeftUnchangedWithoutError)
{
    const std::string file = path("events.txt");
    writeFile(file, "old event\r\n");
    ::chmod(file.c_str(), 0444);
    bool couldWrite = true;
    const bool ran = runWithoutFileRights([&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
        couldWrite = fd >= 0;
        if (fd >= 0)
            ::close(fd);
        terrorlog log;
        open(log, file);
        EXPECT_NO_THROW(log.Add("new event"));
    });
    if (!ran || couldWrite)
        GTEST_SKIP() << "file modes cannot be enforced here";
    EXPECT_EQ(readFile(file), "old event\r\n");
}

TEST_F(ErrorLogTest, FolderOrPipeNamedAsLogIsLeftAlone)
{
    const std::string folder = path("folder.txt");
    fs::create_directory(folder);
    writeFile(folder + "/inside", "kept");
    const std::string pipe = path("pipe.txt");
    // Opening a FIFO for writing normally waits for a reader, so this also checks that Add does
    // not block on one.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    for (const std::string& file : {folder, pipe}) {
        terrorlog log;
        open(log, file);
        EXPECT_NO_THROW(log.Add("line")) << file; // returns at once: nothing reads the pipe
    }
    EXPECT_EQ(readFile(folder + "/inside"), "kept");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

} // namespace
} // namespace orv
