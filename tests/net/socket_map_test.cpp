// The server's socket-to-connection map: a fixed table with double hashing,
// driven through a sequence of operations whose handles share probe starts.
#include "net/socket_map.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Handles a, b and c all start probing at entry 3 (handle mod 997).
const int a = 3, b = 3 + 997, c = 3 + 2 * 997;

// One operation in the scripted run: the handle, the id to add or the id Find must return, and the
// expected result code.
struct Step {
    enum Op { Add, Find, Remove } op;
    int handle;
    uint16_t id; // added, or expected from Find
    int result;
    const char* what;
};

} // namespace

TEST(SocketMap, AddFindRemoveWithCollisionsAndDeletedEntries)
{
    // The steps depend on the map state left by earlier steps; for example, b is found after a's
    // removal only because probing passes over a's deleted entry.
    const Step steps[] = {
        {Step::Find, a, 0, SocketMap::kNotFound, "empty map"},
        {Step::Add, a, 1, SocketMap::kOk, "first"},
        {Step::Add, b, 2, SocketMap::kOk, "same start: probes on"},
        {Step::Add, a, 9, SocketMap::kDuplicate, "duplicate"},
        {Step::Find, b, 2, SocketMap::kOk, "found behind a"},
        {Step::Remove, a, 0, SocketMap::kOk, "a deleted"},
        {Step::Find, a, 0, SocketMap::kNotFound, "deleted is not found"},
        {Step::Find, b, 2, SocketMap::kOk, "deleted entry passed over"},
        {Step::Add, b, 7, SocketMap::kDuplicate, "duplicate behind a deleted entry"},
        {Step::Add, c, 3, SocketMap::kOk, "takes the deleted entry"},
        {Step::Find, c, 3, SocketMap::kOk, "c"},
        {Step::Find, b, 2, SocketMap::kOk, "b still there"},
        {Step::Remove, a, 0, SocketMap::kNotFound, "removed twice"},
        {Step::Remove, 42, 0, SocketMap::kNotFound, "missing"},
        {Step::Find, -1, 0, SocketMap::kNotFound, "no socket is never found"},
    };
    SocketMap map;
    for (const Step& s : steps) {
        switch (s.op) {
        case Step::Add:
            EXPECT_EQ(map.Add(s.handle, s.id), s.result) << s.what;
            break;
        case Step::Find: {
            uint16_t id = 0;
            EXPECT_EQ(map.Find(s.handle, id), s.result) << s.what;
            // The returned id is checked only on kOk; after kNotFound its value is not examined.
            if (s.result == SocketMap::kOk) {
                EXPECT_EQ(id, s.id) << s.what;
            }
            break;
        }
        case Step::Remove:
            EXPECT_EQ(map.Remove(s.handle), s.result) << s.what;
            break;
        }
    }
}

TEST(SocketMap, FullTableRefusesTheNextHandleAndResetEmptiesIt)
{
    SocketMap map;
    // Handles 1, 8, 15, … are all distinct, and the ids h % 995 + 1 stay within 1..995, so every
    // entry is filled without a duplicate.
    for (int h = 0; h < SocketMap::kEntries; ++h)
        ASSERT_EQ(map.Add(h * 7 + 1, static_cast<uint16_t>(h % 995 + 1)), SocketMap::kOk) << h;
    EXPECT_EQ(map.Add(100000, 1), SocketMap::kFull);
    uint16_t id = 0;
    // The last handle added, for h = 996, is 996 * 7 + 1 = 6973, and its id is 996 % 995 + 1 = 2.
    ASSERT_EQ(map.Find(996 * 7 + 1, id), SocketMap::kOk);
    EXPECT_EQ(id, 996 % 995 + 1);

    // A deleted entry is free again, even in a full table.
    ASSERT_EQ(map.Remove(1), SocketMap::kOk);
    // Removing handle 1 (added for h = 0) leaves a deleted entry, and the new handle takes that
    // entry.
    EXPECT_EQ(map.Add(100000, 5), SocketMap::kOk);
    EXPECT_EQ(map.Find(100000, id), SocketMap::kOk);
    EXPECT_EQ(id, 5);

    // After Reset, the handle added into the freed entry is gone and can be added again.
    map.Reset();
    EXPECT_EQ(map.Find(100000, id), SocketMap::kNotFound);
    EXPECT_EQ(map.Add(100000, 6), SocketMap::kOk);
}
