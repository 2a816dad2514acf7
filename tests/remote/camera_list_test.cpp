// The camera list containers and the folder of one camera.
#include "remote/cameras/camera_folder.h"
#include "remote/cameras/camera_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv {
namespace {

// GetCameraFolder returns the camera's own folder when set, else the base folder joined to the
// name. A base without a trailing slash gets one, an empty base gives the name alone, an empty
// name gives the base, and every result ends in "/".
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

// Counts live instances through a shared counter, so a test can see whether a list deleted its
// items.
struct Camera {
    explicit Camera(int n, int* alive) : number(n), alive(alive) { ++*alive; }
    ~Camera() { --*alive; }
    int number;
    int* alive;
};

TEST(CameraList, AddGetPutCountAndReservedSlot)
{
    int alive = 0;
    Camera a(1, &alive), b(2, &alive), c(3, &alive);
    // By default the list does not own its items: Add returns the new index, Put replaces a slot,
    // and Clear empties the list while all three cameras stay alive.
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

TEST(CameraList, IndexOutsideTheListThrows)
{
    int alive = 0;
    Camera a(1, &alive);
    twebcamlist1<Camera> list;
    // Get and Put throw EListError for any index outside 0..GetCount()-1, the empty list's 0
    // included.
    EXPECT_THROW(list.Get(0), EListError);
    list.Add(&a);
    for (int index : {-1, 1, 1000}) {
        EXPECT_THROW(list.Get(index), EListError) << index;
        EXPECT_THROW(list.Put(index, &a), EListError) << index;
    }
    // Index 5 must throw something that can be caught as std::out_of_range.
    EXPECT_THROW(list.Get(5), std::out_of_range);
}

TEST(CameraList, DestroyAndClearLeaveTheItemsAlive)
{
    int alive = 0;
    auto* a = new Camera(1, &alive);
    auto* b = new Camera(2, &alive);
    {
        // Destroying a non-owning list leaves its items alive; the test deletes them itself.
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

TEST(CameraList, OwningListFreesWhatItDrops)
{
    int alive = 0;
    {
        twebcamlist1<Camera> list;
        // An owning list deletes the item Put replaces, every item on Clear, and what is left when
        // it is destroyed.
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

// A collection views a list and numbers its items from 1. Without a list it counts 0, and numbers
// outside 1..GetCount() give nullptr rather than throwing.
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
