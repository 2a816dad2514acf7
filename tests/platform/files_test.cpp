// The file helpers: joining paths, creating the data folder, the long form of
// drive paths, the temporary files a killed write leaves.
#include "platform/files/atomic_file.h"
#include "platform/files/ensure_directory.h"
#include "platform/files/join_path.h"
#include "platform/files/leftover_files.h"
#include "platform/files/long_path.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(JoinPath, InsertsOneSeparatorOnlyWhenNeeded)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    // A separator is added only when the folder is non-empty and does not already end in '/' or
    // '\'; an empty folder gives the bare name, and an empty name leaves the folder with a
    // trailing separator.
    const Case cases[] = {
        {"/data", "a.txt", "/data/a.txt"},
        {"/data/", "a.txt", "/data/a.txt"},
        {"C:\\data\\", "a.txt", "C:\\data\\a.txt"}, // a stored folder keeps its own separator
        {"/", "a.txt", "/a.txt"},
        {"data", "remcams.def", "data/remcams.def"},
        {"", "a.txt", "a.txt"},
        {"/data", "", "/data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << '"' << c.folder << "\" + \"" << c.name << '"';
}

// Collects what EnsureDirectory reports, and restores the previous reporter.
class EnsureDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.valid());
        // SetFolderErrorReporter returns the reporter it replaces; that one is put back in
        // TearDown, so the texts collected here do not leak into other tests.
        previous_ = SetFolderErrorReporter([this](const std::string& text) { reports_.push_back(text); });
    }
    void TearDown() override { SetFolderErrorReporter(previous_); }
    std::string path(const std::string& name) const { return dir_.file(name); }

    // The scratch folder that every path in these tests lies under.
    orvtest::ScratchFolder dir_;
    // Every text EnsureDirectory reported during the test, in order.
    std::vector<std::string> reports_;
    FolderErrorReporter previous_;
};

TEST_F(EnsureDirectoryTest, ExistingFolderIsLeftAlone)
{
    const std::string folder = path("data");
    fs::create_directory(folder);
    std::ofstream(folder + "/keep.txt") << "x";
    EXPECT_TRUE(EnsureDirectory(folder));
    // A trailing slash on a folder that already exists is also accepted, and its contents stay
    // untouched.
    EXPECT_TRUE(EnsureDirectory(folder + "/"));
    EXPECT_TRUE(fs::exists(folder + "/keep.txt"));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EnsureDirectoryTest, MissingFolderIsCreated)
{
    for (const std::string& folder : {path("data"), path("withslash") + "/", path("withbackslash") + "\\"}) {
        EXPECT_TRUE(EnsureDirectory(folder));
        // Only a trailing backslash is stripped before the check: EnsureDirectory creates the
        // folder without it, while a trailing '/' is accepted by is_directory as it is.
        EXPECT_TRUE(fs::is_directory(folder.substr(0, folder.size() - (folder.back() == '\\' ? 1 : 0)))) << folder;
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EnsureDirectoryTest, MissingParentIsReportedOnceAndReturns)
{
    const std::string folder = path("missing/data");
    // Only the last level is created: with the parent missing, the call fails, creates neither
    // folder, and reports exactly once.
    EXPECT_FALSE(EnsureDirectory(folder));
    EXPECT_FALSE(fs::exists(path("missing")));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Error creating directory : " + folder);
}

TEST_F(EnsureDirectoryTest, FileInTheWayIsReported)
{
    const std::string folder = path("plainfile");
    std::ofstream(folder) << "x";
    // A plain file at the path counts as a failure, reported with the same text as a missing
    // parent.
    EXPECT_FALSE(EnsureDirectory(folder));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Error creating directory : " + folder);
}

TEST(LongPath, DrivePathsTakeTheLongNameOfEachComponent)
{
    const std::map<std::string, std::string> names = {
        {"C:\\PROGRA~1", "Program Files"},
        {"C:\\Program Files\\ORVALE~1", "Orvalen Remote"},
    };
    std::vector<std::string> asked;
    // Each query is recorded, so the test can check which prefixes were looked up and in what
    // order.
    const DirectoryNameLookup lookup = [&](const std::string& p) -> std::optional<std::string> {
        asked.push_back(p);
        auto it = names.find(p);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    };
    std::string path = "C:\\PROGRA~1\\ORVALE~1\\";
    GetLongProgramPath(path, 255, lookup);
    EXPECT_EQ(path, "C:\\Program Files\\Orvalen Remote");
    // Each component is looked up under the path built so far, so the second query already uses
    // "Program Files"; the trailing backslash is dropped from the result.
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\PROGRA~1", "C:\\Program Files\\ORVALE~1"}));

    path = "C:\\PROGRA~1\\ORVALE~1";
    GetLongProgramPath(path, 10, lookup);
    // The limit of 10 cuts the result to its first 10 characters, "C:\Program".
    EXPECT_EQ(path, "C:\\Program");
}

TEST(LongPath, OtherPathsStayAsTheyAreAndAnUnknownComponentRaises)
{
    // Fails the test if any lookup happens at all: paths without a drive letter and a component
    // are left as they are, untouched.
    const DirectoryNameLookup never = [](const std::string&) -> std::optional<std::string> {
        ADD_FAILURE() << "no search expected";
        return std::nullopt;
    };
    for (std::string p : {"/home/u/orvalen", "\\\\srv\\share\\x", "C:", "relative\\x", ""}) {
        const std::string before = p;
        GetLongProgramPath(p, 255, never);
        EXPECT_EQ(p, before);
    }
    std::string missing = "D:\\NOSUCH~1";
    try {
        // The host's own lookup, given a component that does not exist, throws and leaves the path
        // as it was.
        GetLongProgramPath(missing, 255, HostDirectoryLookup());
        ADD_FAILURE() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Error in findfirst");
    }
    EXPECT_EQ(missing, "D:\\NOSUCH~1");
}

// Only the atomic replace's own temporary files go, and only those written
// before the time given: a younger one may be another copy's write.
TEST(LeftoverFiles, TheReplacesOwnOldTemporaryFilesAreRemoved)
{
    orvtest::ScratchFolder folder;
    // A fixed time in seconds; every case is placed relative to it.
    const std::time_t cutoff = 1700000000;
    const struct {
        const char* name;
        std::time_t written;
        bool folderEntry;
        bool removed;
    } cases[] = {
        {".orvtmp-a1B2c3", cutoff - 1, false, true},  // just before the cutoff
        {".orvtmp-d4E5f6", cutoff, false, false},     // at the cutoff: may still be written
        {".orvtmp-g7H8i9", cutoff + 3600, false, false},
        {".orvtmp-folder", cutoff - 3600, true, false}, // not a file
        {"CONFIG", cutoff - 3600, false, false},
        {"orvtmp-x", cutoff - 3600, false, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        if (c.folderEntry)
            fs::create_directory(path);
        else
            ASSERT_TRUE(orvtest::writeFile(path, "half a record"));
        // Both the access time and the modification time are set to the case's time.
        const timespec times[2] = {{c.written, 0}, {c.written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << c.name;
    }
    // Of all the cases, only the regular ".orvtmp-" file written strictly before the cutoff is
    // removed: a time equal to the cutoff, a folder, or a name without the exact prefix keeps the
    // entry.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder.path(), cutoff), 1);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder.file(c.name)), !c.removed) << c.name;
    // A folder that does not exist gives a count of 0.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder.file("missing"), cutoff), 0);
}

} // namespace
} // namespace orv
