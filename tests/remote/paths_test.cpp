/*
 * Tests the path helpers: joining a folder and a name, choosing a camera's folder, creating a
 * folder with error reporting, and the camera list and its one-based collection view. The
 * EnsureDirectory fixture swaps in a reporter that collects texts in SetUp and puts the previous
 * reporter back in TearDown. Camera objects count how many are alive through a shared counter, so
 * the list tests can tell whether the list freed an item.
 */
#include "remote/paths/camera_folder.h"
#include "remote/paths/camera_list.h"
#include "remote/paths/ensure_directory.h"
#include "remote/paths/join_path.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// JoinPath adds a "/" only when the folder is non-empty and does not already end in "/" or "\". An
// empty folder gives the name alone, and an empty name still gives the folder with its separator.
TEST(JoinPath, InsertsOneSeparatorOnlyWhenNeeded)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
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

// The first field is the camera's own folder and is used when non-empty; otherwise the base and
// the name are joined. The result always ends in "/", so {"", "/base", "Front"} gives
// "/base/Front/". An empty name leaves only the base.
TEST(GetCameraFolder, OwnFolderElseBaseAndNameAlwaysWithSeparator)
{
    struct Case {
        CameraDescription camera;
        const char* folder;
    };
    const Case cases[] = {
        {{"/cams/front", "/base/", "Front"}, "/cams/front/"},
        {{"/cams/front/", "/base/", "Front"}, "/cams/front/"},
        {{"", "/base/", "Front"}, "/base/Front/"},
        {{"", "/base", "Front"}, "/base/Front/"},
        {{"", "", "Front"}, "Front/"},
        {{"", "/base/", ""}, "/base/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCameraFolder(c.camera), c.folder);
}

// Collects what EnsureDirectory reports, and restores the previous reporter.
class EnsureDirectoryTest : public ::testing::Test {
protected:
    // ASSERT here ends the test before any helper runs if the temporary directory could not be
    // made.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The reporter returned by SetFolderErrorReporter is the one in place before, kept so
        // TearDown can restore it.
        previous_ = SetFolderErrorReporter([this](const std::string& text) { reports_.push_back(text); });
    }
    // Without the restore, the installed lambda, which captures this fixture, would stay in place
    // after the fixture is gone.
    void TearDown() override { SetFolderErrorReporter(previous_); }
    // The path is built with "/" directly, so the tests below do not depend on JoinPath.
    std::string path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

    // QTemporaryDir removes the directory and everything in it when the fixture is destroyed.
    QTemporaryDir dir_;
    std::vector<std::string> reports_;
    FolderErrorReporter previous_;
};

// The folder is passed both bare and with a trailing "/"; neither call may report anything or
// disturb the file inside it.
TEST_F(EnsureDirectoryTest, ExistingFolderIsLeftAlone)
{
    const std::string folder = path("data");
    fs::create_directory(folder);
    std::ofstream(folder + "/keep.txt") << "x";
    EnsureDirectory(folder);
    EnsureDirectory(folder + "/");
    EXPECT_TRUE(fs::exists(folder + "/keep.txt"));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EnsureDirectoryTest, MissingFolderIsCreated)
{
    // Three spellings of a missing folder: bare, with a trailing "/", and with a trailing "\".
    for (const std::string& folder : {path("data"), path("withslash") + "/", path("withbackslash") + "\\"}) {
        EnsureDirectory(folder);
        // Only a trailing backslash is cut off before checking; the trailing "/" is left for the
        // filesystem to accept as it is.
        EXPECT_TRUE(fs::is_directory(folder.substr(0, folder.size() - (folder.back() == '\\' ? 1 : 0)))) << folder;
    }
    EXPECT_TRUE(reports_.empty());
}

// The parent does not exist, and EnsureDirectory does not create it: the parent stays absent and
// exactly one report carries the table text followed by the full path.
TEST_F(EnsureDirectoryTest, MissingParentIsReportedOnceAndReturns)
{
    const std::string folder = path("missing/data");
    EnsureDirectory(folder);
    EXPECT_FALSE(fs::exists(path("missing")));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Error creating directory : " + folder);
}

// A plain file already at the path counts as a failure to create the folder and is reported with
// the same text.
TEST_F(EnsureDirectoryTest, FileInTheWayIsReported)
{
    const std::string folder = path("plainfile");
    std::ofstream(folder) << "x";
    EnsureDirectory(folder);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "Error creating directory : " + folder);
}

// Construction increments *alive and destruction decrements it, so *alive always equals the number
// of live cameras that share the counter.
struct Camera {
    explicit Camera(int n, int* alive) : number(n), alive(alive) { ++*alive; }
    ~Camera() { --*alive; }
    int number;
    int* alive;
};

// Add returns the new index, Put replaces in place, and Clear on a list that does not own its
// items leaves all three cameras alive.
TEST(CameraList, AddGetPutCountAndReservedSlot)
{
    int alive = 0;
    Camera a(1, &alive), b(2, &alive), c(3, &alive);
    twebcamlist1<Camera> list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&b), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(1)->number, 2);
    list.Put(1, &c);
    EXPECT_EQ(list.Get(1), &c);
    EXPECT_EQ(list.Reserved(), 0);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(alive, 3);
}

// Get and Put throw EListError for any index outside 0..count-1, even on an empty list. Because
// the same Get(5) is also caught as std::out_of_range, EListError must derive from it.
TEST(CameraList, IndexOutsideTheListThrows)
{
    int alive = 0;
    Camera a(1, &alive);
    twebcamlist1<Camera> list;
    EXPECT_THROW(list.Get(0), EListError);
    list.Add(&a);
    for (int index : {-1, 1, 1000}) {
        EXPECT_THROW(list.Get(index), EListError) << index;
        EXPECT_THROW(list.Put(index, &a), EListError) << index;
    }
    EXPECT_THROW(list.Get(5), std::out_of_range);
}

// A list by default does not own its items: neither Clear nor destroying the list frees them, so
// the test deletes both itself.
TEST(CameraList, DestroyAndClearLeaveTheItemsAlive)
{
    int alive = 0;
    auto* a = new Camera(1, &alive);
    auto* b = new Camera(2, &alive);
    {
        auto list = std::make_unique<twebcamlist1<Camera>>();
        list->Add(a);
        list->Add(b);
        list->Clear();
        list->Add(a);
        list->Add(b);
    }
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(a->number, 1);
    delete a;
    delete b;
    EXPECT_EQ(alive, 0);
}

// With SetOwnsObjects(true), Put frees the item it replaces, Clear frees every item, and the
// destructor frees what remains (camera 4), bringing alive back to 0.
TEST(CameraList, OwningListFreesWhatItDrops)
{
    int alive = 0;
    {
        twebcamlist1<Camera> list;
        list.SetOwnsObjects(true);
        list.Add(new Camera(1, &alive));
        list.Add(new Camera(2, &alive));
        list.Put(0, new Camera(3, &alive)); // frees camera 1
        EXPECT_EQ(alive, 2);
        list.Clear();
        EXPECT_EQ(alive, 0);
        list.Add(new Camera(4, &alive));
    }
    EXPECT_EQ(alive, 0);
}

// A default-constructed collection has no list behind it and reports 0 and nullptr. Items are
// numbered from 1, and numbers 0 and count+1 give nullptr instead of throwing.
TEST(CameraCollection, CountsAndNumbersItemsFromOne)
{
    int alive = 0;
    Camera a(1, &alive), b(2, &alive);
    CameraCollection<Camera> none;
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetItem(1), nullptr);

    twebcamlist1<Camera> list;
    list.Add(&a);
    list.Add(&b);
    const CameraCollection<Camera> collection(&list);
    EXPECT_EQ(collection.GetCount(), 2);
    EXPECT_EQ(collection.GetItem(1), &a);
    EXPECT_EQ(collection.GetItem(2), &b);
    EXPECT_EQ(collection.GetItem(0), nullptr);
    EXPECT_EQ(collection.GetItem(3), nullptr);
}

} // namespace
} // namespace orv
