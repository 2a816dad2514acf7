// The file written in steps and put in place whole: committed it replaces
// the target; discarded, dropped, or stopped by a full disk it leaves the
// old file byte for byte and no temporary file behind.
#include "platform/files/atomic_file.h"
#include "platform/files/file_error.h"
#include "support/read_only_folder.h"
#include "support/scoped_state.h"
#include "support/test_files.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace orv {
namespace {

using orvtest::readFile;
using orvtest::ScratchFolder;

using Names = std::vector<std::string>;

// Lists the scratch folder's entries; the tests compare it with the names expected, to show that
// no temporary file is left.
Names Entries(const ScratchFolder& dir) { return orvtest::folderEntries(dir.path()); }

// Returns the text of a FileError thrown by the step, or "" when nothing is thrown; any other
// exception type is not caught here.
std::string ErrorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

TEST(AtomicFile, ACommitReplacesTheTargetWhole)
{
    ScratchFolder dir;
    const std::string target = dir.file("movie.avi");
    ASSERT_TRUE(orvtest::writeFile(target, "the old movie"));
    AtomicFile file(target);
    EXPECT_EQ(file.Target(), target);
    const std::string temp = file.TemporaryPath();
    // The temporary file lives in the target's own folder: 9 is the length of "/.orvtmp-", so the
    // prefix check covers the folder path plus that name start.
    EXPECT_EQ(temp.substr(0, dir.path().size() + 9), dir.path() + "/.orvtmp-");
    file.Write("the new ");
    // "the new " is 8 bytes, so writing "MOVIE" at offset 8 appends it to give "the new MOVIE";
    // this shows Descriptor is the temporary file, open for writing.
    ASSERT_EQ(::pwrite(file.Descriptor(), "MOVIE", 5, 8), 5); // written at an offset
    EXPECT_EQ(readFile(target), "the old movie") << "replaced before the commit";
    file.Commit();
    EXPECT_TRUE(file.Committed());
    EXPECT_EQ(file.TemporaryPath(), "");
    EXPECT_EQ(readFile(target), "the new MOVIE");
    // After the commit, only the target is left: the temporary name is gone from the folder as
    // well as from TemporaryPath.
    EXPECT_EQ(Entries(dir), Names{"movie.avi"});
}

TEST(AtomicFile, ADiscardOrNoCommitLeavesTheOldFileAndNoTemporaryOne)
{
    ScratchFolder dir;
    const std::string kept = dir.file("kept.pdf");
    ASSERT_TRUE(orvtest::writeFile(kept, "old page"));
    {
        AtomicFile file(kept);
        file.Write("new page, cancelled");
        file.Discard();
        EXPECT_EQ(file.TemporaryPath(), "");
        file.Discard(); // twice: nothing more
    }
    {
        // Destroyed without a Commit, the object leaves the target as if it had been discarded.
        AtomicFile file(kept);
        file.Write("new page, never committed");
    }
    {
        // With no earlier target, dropping the write must not leave even an empty file.
        AtomicFile file(dir.file("new.pdf")); // no old file: none appears
        file.Write("page");
    }
    EXPECT_EQ(readFile(kept), "old page");
    EXPECT_EQ(Entries(dir), Names{"kept.pdf"});
}

TEST(AtomicFile, AFullDiskStopsTheWriteAndLeavesTheOldFile)
{
    ScratchFolder dir;
    const std::string target = dir.file("frames.avi");
    // The 3000 old bytes are written before the limit is set; under the 1024-byte limit the first
    // 1000 new bytes fit, and the second 1000 would bring the temporary file to 2000, so that
    // write fails.
    const std::string old(3000, 'o');
    ASSERT_TRUE(orvtest::writeFile(target, old));
    std::string error;
    {
        orvtest::ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        AtomicFile file(target);
        file.Write(std::string(1000, 'n'));
        // The error is caught inside the block, so the destructor also runs while the limit is
        // still in force.
        error = ErrorOf([&] { file.Write(std::string(1000, 'n')); });
    }
    // The message names the target, not the temporary file.
    EXPECT_EQ(error, "Cannot write \"" + target + "\": File too large");
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(Entries(dir), Names{"frames.avi"});
}

TEST(AtomicFile, ATargetThatIsAFolderOrInNoUsableFolderIsRefusedAtOnce)
{
    ScratchFolder dir;
    // The refused cases are a folder, a named pipe, a device, a target in a folder that does not
    // exist and one in a read-only folder.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir.file("folder.avi"))));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir.file("read-only"))));
    ASSERT_EQ(::mkfifo(dir.file("pipe.pdf").c_str(), 0600), 0);
    const struct {
        std::string target, error;
    } cases[] = {
        {dir.file("folder.avi"), "Cannot replace \"" + dir.file("folder.avi") + "\": Is a directory"},
        {dir.file("pipe.pdf"), "Cannot replace \"" + dir.file("pipe.pdf") + "\": not a plain file"},
        {"/dev/null", "Cannot replace \"/dev/null\": not a plain file"},
        {dir.file("missing/movie.avi"),
         "Cannot create a temporary file for \"" + dir.file("missing/movie.avi") + "\": No such file or directory"},
        {dir.file("read-only/movie.avi"),
         "Cannot create a temporary file for \"" + dir.file("read-only/movie.avi") + "\": Permission denied"},
    };
    // The guard comes after the cases are built; if it cannot take effect, the permission case
    // would prove nothing, so the test stops.
    orvtest::ScopedReadOnlyFolder guard(dir.file("read-only"));
    ASSERT_TRUE(guard.active());
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { AtomicFile file(c.target); }), c.error);
    // No refused case leaves a temporary file behind.
    EXPECT_EQ(Entries(dir), (Names{"folder.avi", "pipe.pdf", "read-only"}));
}

// A link is written through: the file it names is replaced, the link stays.
TEST(AtomicFile, ALinkIsWrittenThrough)
{
    ScratchFolder dir;
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir.file("movies"))));
    const std::string real = dir.file("movies/real.avi");
    ASSERT_TRUE(orvtest::writeFile(real, "old"));
    // The link's relative text is resolved from the link's own folder, so Target() reports
    // movies/real.avi, and the temporary file and the replace happen there.
    ASSERT_EQ(::symlink("movies/real.avi", dir.file("link.avi").c_str()), 0);
    AtomicFile file(dir.file("link.avi"));
    EXPECT_EQ(file.Target(), real);
    file.Write("new");
    file.Commit();
    EXPECT_EQ(readFile(real), "new");
    EXPECT_EQ(readFile(dir.file("link.avi")), "new");
    EXPECT_EQ(Entries(dir), (Names{"link.avi", "movies"}));
}

TEST(AtomicFile, SettingsAreTheOwnersOnlyAndDocumentsFollowTheUmask)
{
    ScratchFolder dir;
    // Under umask 027, documents should come out 0640, which is what 027 leaves of read and write
    // for everyone; settings should stay at 0600 whatever the umask.
    const mode_t umaskBefore = ::umask(027);
    const struct {
        FileKind kind;
        mode_t mode;
    } cases[] = {{FileKind::Settings, 0600}, {FileKind::Document, 0640}};
    for (const auto& c : cases) {
        // The kind's number makes a separate file name for each case.
        const std::string target = dir.file("file" + std::to_string(int(c.kind)));
        AtomicFile file(target, c.kind);
        // A commit with nothing written still creates the target.
        file.Commit();
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << int(c.kind);
    }
    ::umask(umaskBefore);
}

} // namespace
} // namespace orv
