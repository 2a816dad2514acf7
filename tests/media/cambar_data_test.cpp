// CAMBARDATA: the defaults byte for byte, and what a stored value must be
// to be read back.
#include "media/appbar/cambar_data.h"
#include "platform/registry/registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::media;

namespace {
// Splits v into four bytes, lowest first: Le32(84) gives 84, 0, 0, 0 and Le32(1920), which is
// 0x780, gives 0x80, 0x07, 0, 0.
std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Writes the bytes as they are, without going through SaveCamBarData, so records it would never
// write can be planted; the ASSERT only returns from Store, not from the calling test.
void Store(const std::vector<uint8_t>& bytes)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kCamBarDataKey, true));
    reg.WriteBinaryData(kCamBarDataValue, bytes.data(), bytes.size());
}
} // namespace

TEST(CamBarData, DefaultsByteForByte)
{
    std::vector<uint8_t> expected;
    auto add = [&](std::vector<uint8_t> b) { expected.insert(expected.end(), b.begin(), b.end()); };
    add(Le32(84));
    add({5, 31, 0, 1, 1, 0, 0, 0});
    for (uint32_t v : {400u, 1u, 1u, 72u, 72u, 0u, 0u, 0u, 0u, 0u, 0u, 1920u, 1080u, 0u, 0u, 960u, 540u})
        add(Le32(v));
    add({2, 0, 0, 0});
    CamBarData data(1920, 1080);
    // 4 + 8 + 17 × 4 + 4 bytes, so a slip in the lists above shows here before the byte
    // comparison.
    ASSERT_EQ(expected.size(), 84u);
    EXPECT_EQ(std::vector<uint8_t>(data.bytes().begin(), data.bytes().end()), expected);
}

TEST(CamBarData, OnlyAWholeValidRecordIsReadBack)
{
    orvtest::ScratchHome home;
    CamBarData data(1024, 768);
    EXPECT_FALSE(LoadCamBarData(data)) << "no key";

    CamBarData saved(1024, 768);
    saved.SetEdge(abeBottom);
    saved.SetFloatRect(orv::gui::Rect(1, 2, 3, 4));
    ASSERT_TRUE(SaveCamBarData(saved));
    ASSERT_TRUE(LoadCamBarData(data));
    EXPECT_EQ(data.bytes(), saved.bytes());

    const std::vector<uint8_t> whole(saved.bytes().begin(), saved.bytes().end());
    struct Row {
        const char* what;
        std::vector<uint8_t> value;
    };
    std::vector<Row> rows = {
        {"83 bytes", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"85 bytes", whole},
        {"edge 6", whole},
        {"task-bar entry 3", whole},
        {"slide time of an hour", whole},
    };
    // Each row edits its own copy of the saved record in exactly one way, so each single fault on
    // its own must be enough to refuse the record.
    rows[1].value.push_back(0);
    rows[2].value[4] = 6;
    rows[3].value[80] = 3;
    // 3,600,000 is 0x0036EE80, so bytes 12 to 15 take 0x80, 0xEE, 0x36, 0x00.
    rows[4].value[12] = 0x80; // 3,600,000 ms, little-endian
    rows[4].value[13] = 0xEE;
    rows[4].value[14] = 0x36;
    rows[4].value[15] = 0x00;
    for (const Row& row : rows) {
        Store(row.value);
        CamBarData fresh(1024, 768);
        EXPECT_FALSE(LoadCamBarData(fresh)) << row.what;
        // A refused load must leave the target as it was constructed; a new default record of the
        // same size is the yardstick.
        EXPECT_EQ(fresh.bytes(), CamBarData(1024, 768).bytes()) << row.what << " left the record alone";
    }
}
