/*
 * Tests the fixed-size byte records that hold the client's settings. Each record exposes its raw
 * bytes as a std::array, and typed getters and setters read and write fields at fixed offsets:
 * little-endian 4-byte integers, one-byte flags, and strings stored as a length byte followed by
 * single-byte characters. Golden arrays built from sparse byte runs pin both the default contents
 * and the exact bytes each setter writes. Patterned records check that editing one field leaves
 * every other byte alone. The remaining cases cover the 255-character string limit, how flags read
 * nonzero bytes, and the helpers that clamp the refresh interval, print layout and cell size.
 */
#include "remote/settings/alarm_settings_record.h"
#include "remote/settings/config_record.h"
#include "remote/settings/diskman_record.h"
#include "remote/settings/extra1_record.h"
#include "remote/settings/extra_record.h"
#include "remote/settings/ftp_settings_record.h"
#include "remote/settings/rac_settings_record.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orv;

namespace {

// A golden record: every byte zero except the runs listed.
struct ByteRun {
    // Offset of the run's first byte. golden writes through at(), so a run reaching past N throws
    // std::out_of_range instead of writing outside the array.
    size_t offset;
    std::vector<uint8_t> bytes;
};

// Builds an N-byte expected record that starts all zero and copies each run in order, so a later
// run overwrites an earlier one where they overlap. For example, {{4, {0xde, 0, 0, 0}}} gives byte
// 4 = 0xde and zero everywhere else.
template <size_t N>
std::array<uint8_t, N> golden(const std::vector<ByteRun>& runs)
{
    std::array<uint8_t, N> out{};
    for (const ByteRun& r : runs)
        for (size_t i = 0; i < r.bytes.size(); ++i)
            out.at(r.offset + i) = r.bytes[i];
    return out;
}

// Encodes a string the way the records store it: the length byte as given, then the characters
// with no terminator. Because the length is passed separately, a caller states it explicitly;
// text(3, "bob") gives {3, 'b', 'o', 'b'}.
std::vector<uint8_t> text(uint8_t len, const char* s)
{
    // Brace initialisation with a uint8_t picks the initializer-list constructor, so this is a
    // one-element vector holding len, not len zero bytes.
    std::vector<uint8_t> v{len};
    for (const char* p = s; *p; ++p)
        v.push_back(static_cast<uint8_t>(*p));
    return v;
}

// Compares element by element rather than whole arrays, so a failure names every differing offset.
// The int casts make gtest print numbers instead of raw characters.
template <size_t N>
void expectSameBytes(const std::array<uint8_t, N>& actual, const std::array<uint8_t, N>& expected)
{
    for (size_t i = 0; i < N; ++i)
        EXPECT_EQ(int(actual[i]), int(expected[i])) << "at offset " << i;
}

// A record filled with a pattern no default produces.
template <typename R>
R patterned()
{
    R r;
    // i * 7 + 3 wraps modulo 256, so the pattern repeats every 256 offsets: offset 0 gives 3,
    // offset 1 gives 10, and offset 37 gives 262 mod 256 = 6.
    for (size_t i = 0; i < R::kSize; ++i)
        r.bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
    return r;
}

} // namespace

// The elements are single bytes, so sizeof of the array that bytes() returns equals the record's
// byte length.
TEST(SettingsRecords, SizesAreFixed)
{
    EXPECT_EQ(sizeof(ConfigRecord().bytes()), 2944u);
    EXPECT_EQ(sizeof(AlarmSettingsRecord().bytes()), 1300u);
    EXPECT_EQ(sizeof(FtpSettingsRecord().bytes()), 2306u);
    EXPECT_EQ(sizeof(RacSettingsRecord().bytes()), 1324u);
    EXPECT_EQ(sizeof(Extra1Record().bytes()), 1560u);
    EXPECT_EQ(sizeof(ExtraRecord().bytes()), 264u);
    EXPECT_EQ(sizeof(DiskManRecord().bytes()), 328u);
}

TEST(SettingsRecords, ConfigDefaultsMatchTheTableByteForByte)
{
    // Only these runs are nonzero in a default ConfigRecord. The trailing comments give each
    // little-endian int in decimal; for example, 0x90, 0x1f is 0x1f90 = 8080.
    auto expected = golden<2944>({
        {4, {0xde, 0x00, 0x00, 0x00}},                 // panel width 222
        {265, {0x01, 0x01, 0x4e}},
        {268, {0x90, 0x1f, 0x00, 0x00}},               // 8080
        {272, text(13, "MS Sans Serif")},
        {309, {0x80}},
        {592, {0x80, 0x02, 0x00, 0x00}},               // 640
        {596, {0xe0, 0x01, 0x00, 0x00}},               // 480
    });
    expectSameBytes(ConfigRecord().bytes(), expected);
}

TEST(SettingsRecords, Extra1DefaultsMatchTheTableByteForByte)
{
    auto expected = golden<1560>({
        {518, {0x05}},
        {524, {0x01, 0x00, 0x00, 0x00}},
        {528, {0x01, 0x00, 0x00, 0x00}},
    });
    expectSameBytes(Extra1Record().bytes(), expected);
}

TEST(SettingsRecords, DiskManDefaultsMatchTheTableByteForByte)
{
    // The first run puts the length byte 1 at offset 1 and '.' at offset 2. The run at 272 is the
    // eight little-endian bytes of a double.
    auto expected = golden<328>({
        {1, text(1, ".")},
        {260, {0xa0, 0x00, 0x00, 0x00}},               // 160
        {264, {0x01, 0x00, 0x01}},
        {268, {0x78, 0x00, 0x00, 0x00}},               // 120
        {272, {0xb8, 0x1e, 0x85, 0xeb, 0x51, 0xb8, 0x9e, 0x3f}}, // 0.03 as a double
        {280, {0x01}},
        {282, text(5, "Arial")},
        {323, {0xfe, 0x01}},
    });
    expectSameBytes(DiskManRecord().bytes(), expected);
}

// These four records have no defaults, so a freshly constructed one is all zero, compared here as
// whole arrays.
TEST(SettingsRecords, ZeroRecordsStartEmpty)
{
    std::array<uint8_t, 264> zeros264{};
    EXPECT_EQ(ExtraRecord().bytes(), zeros264);
    std::array<uint8_t, 2306> zeros2306{};
    EXPECT_EQ(FtpSettingsRecord().bytes(), zeros2306);
    std::array<uint8_t, 1324> zeros1324{};
    EXPECT_EQ(RacSettingsRecord().bytes(), zeros1324);
    std::array<uint8_t, 1300> zeros1300{};
    EXPECT_EQ(AlarmSettingsRecord().bytes(), zeros1300);
}

// Reads the defaults back through the getters. 222, 640 and 480 come from the runs checked above,
// and every other field reads its zero value: empty string, 0 or false.
TEST(SettingsRecords, ConfigDefaultsReadThroughTheAccessors)
{
    ConfigRecord c;
    EXPECT_FALSE(c.NoVersionCheck());
    EXPECT_EQ(c.PanelWidth(), 222);
    EXPECT_FALSE(c.OverallFpsChecked());
    EXPECT_EQ(c.WindowWidth(), 640);
    EXPECT_EQ(c.WindowHeight(), 480);
    EXPECT_EQ(c.HostAddress(), "");
    EXPECT_EQ(c.HostPort(), 0);
    EXPECT_EQ(c.RefreshInterval(), 0);
    EXPECT_FALSE(c.AutoConnect());
    EXPECT_FALSE(c.ConnectWithMonitoringOff());
}

// Each setter writes exactly the bytes its row of the layout names.
TEST(SettingsRecords, ConfigFieldsLandAtTheirOffsets)
{
    // Each case starts from an all-zero record rather than the defaults, so bytes the defaults
    // already hold, such as the panel width or the window size, cannot mask a setter's output.
    std::array<uint8_t, 2944> zero{};
    struct Case {
        const char* name;
        void (*edit)(ConfigRecord&);
        std::vector<ByteRun> runs;
    };
    // The values expose byte order and sign. 0x01020304 is stored as 4, 3, 2, 1, and -2 is stored
    // in two's complement as 0xfe, 0xff, 0xff, 0xff.
    const Case cases[] = {
        {"no version check", [](ConfigRecord& c) { c.SetNoVersionCheck(true); }, {{0, {1}}}},
        {"panel width", [](ConfigRecord& c) { c.SetPanelWidth(0x01020304); }, {{4, {4, 3, 2, 1}}}},
        {"ofps", [](ConfigRecord& c) { c.SetOverallFpsChecked(true); }, {{332, {1, 0, 0, 0}}}},
        {"width", [](ConfigRecord& c) { c.SetWindowWidth(-2); }, {{592, {0xfe, 0xff, 0xff, 0xff}}}},
        {"height", [](ConfigRecord& c) { c.SetWindowHeight(300); }, {{596, {0x2c, 0x01, 0, 0}}}},
        {"host name", [](ConfigRecord& c) { c.SetSelectedHostName("Home"); }, {{608, text(4, "Home")}}},
        {"address", [](ConfigRecord& c) { c.SetHostAddress("10.0.0.1"); }, {{864, text(8, "10.0.0.1")}}},
        {"port", [](ConfigRecord& c) { c.SetHostPort(8888); }, {{1120, {0xb8, 0x22, 0, 0}}}},
        {"user", [](ConfigRecord& c) { c.SetUserName("bob"); }, {{1124, text(3, "bob")}}},
        {"password", [](ConfigRecord& c) { c.SetPassword("pw"); }, {{1380, text(2, "pw")}}},
        {"data folder", [](ConfigRecord& c) { c.SetDataFolder("d"); }, {{1636, text(1, "d")}}},
        {"third", [](ConfigRecord& c) { c.SetThirdLoginString("x"); }, {{1892, text(1, "x")}}},
        {"interval", [](ConfigRecord& c) { c.SetRefreshInterval(500); }, {{2916, {0xf4, 0x01, 0, 0}}}},
        {"auto connect", [](ConfigRecord& c) { c.SetAutoConnect(true); }, {{2932, {1}}}},
        {"monitoring off", [](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); }, {{2933, {1}}}},
    };
    for (const Case& k : cases) {
        // All cases share one EXPECT, so SCOPED_TRACE tags any failure in this iteration with the
        // case name.
        SCOPED_TRACE(k.name);
        ConfigRecord c;
        c.bytes() = zero;
        k.edit(c);
        // Compares the whole array, so a setter that writes one extra byte anywhere fails too, not
        // only one that misses its own field.
        EXPECT_EQ(c.bytes(), golden<2944>(k.runs));
    }
}

TEST(SettingsRecords, Extra1FieldsLandAtTheirOffsets)
{
    Extra1Record e;
    // Zeroes the record first, because the Extra1 defaults already set bytes 518, 524 and 528,
    // which these setters also write.
    e.bytes() = {};
    e.SetCameraBarShown(true);
    e.SetTimerOffDown(true);
    e.SetAlarmsOffDown(true);
    e.SetAviFrameRate(25);
    e.SetAdminPasswordRequired(true);
    e.SetUserPasswordRequired(true);
    e.SetPasswordForEverything(true);
    e.SetPrintRows(2);
    e.SetPrintColumns(3);
    e.SetUnusedText536("weather");
    e.SetUnusedText792("a@b");
    e.SetScrambledAdminPassword("ddd");
    e.SetScrambledUserPassword("ee");
    // The six flags set above fill bytes 513–515 and 519–521 with 1. The frame rate 25 is the
    // single byte at 518, and rows and columns are ints at 524 and 528.
    auto expected = golden<1560>({
        {513, {1, 1, 1}},
        {518, {25, 1, 1, 1}},
        {524, {2, 0, 0, 0, 3, 0, 0, 0}},
        {536, text(7, "weather")},
        {792, text(3, "a@b")},
        {1048, text(3, "ddd")},
        {1304, text(2, "ee")},
    });
    expectSameBytes(e.bytes(), expected);
}

TEST(SettingsRecords, ExtraDiskManAndFtpFieldsLandAtTheirOffsets)
{
    // ExtraRecord and FtpSettingsRecord default to all zero and need no reset. DiskManRecord is
    // reset below because its defaults occupy the offsets being checked.
    ExtraRecord x;
    x.SetDataFolder("/data/");
    // The window state is stored as the 4-byte int 2 at offset 260.
    x.SetWindowState(ExtraRecord::kStateMaximised);
    EXPECT_EQ(x.bytes(), golden<264>({{0, text(6, "/data/")}, {260, {2, 0, 0, 0}}}));

    DiskManRecord d;
    d.bytes() = {};
    d.SetCellWidth(200);
    d.SetTouchedFlag(true);
    d.SetCellHeight(100);
    d.SetShowTrayIcon(true);
    // The touched flag is the single byte 267 and the cell height the int at 268, so the two merge
    // into one run. The width is the int at 260 and the tray icon the byte at 324.
    EXPECT_EQ(d.bytes(), golden<328>({{260, {200, 0, 0, 0}}, {267, {1, 100, 0, 0, 0}}, {324, {1}}}));

    FtpSettingsRecord f;
    f.SetRemoteHost("h");
    f.SetUserName("u");
    f.SetPassword("p");
    f.SetRemotePath("/r");
    f.SetUsePassiveMode(true);
    f.SetWriteLogFile(true);
    f.SetAlarmRemotePath("/a");
    // The two flags set above are bytes 1024 and 1025, directly before the alarm path at 1026.
    EXPECT_EQ(f.bytes(), golden<2306>({{0, text(1, "h")},
                                      {256, text(1, "u")},
                                      {512, text(1, "p")},
                                      {768, text(2, "/r")},
                                      {1024, {1, 1}},
                                      {1026, text(2, "/a")}}));
    EXPECT_EQ(f.AlarmRemotePath(), "/a");
    EXPECT_TRUE(f.UsePassiveMode());
}

// A 300-character text is cut to 255: the length byte clamps to 255 and only 255 characters are
// copied. The field therefore ends exactly at the port, since 864 + 1 + 255 = 1120.
TEST(SettingsRecords, StringsAreCutToTheFieldAndLengthsClamped)
{
    ConfigRecord c;
    std::string longText(300, 'x');
    c.SetHostAddress(longText);
    EXPECT_EQ(c.bytes()[864], 255);
    EXPECT_EQ(c.HostAddress(), std::string(255, 'x'));
    EXPECT_EQ(c.bytes()[1120], 0) << "the port after the string is untouched";

    // Characters are single bytes, Latin-1 included.
    c.SetUserName("\xe9t\xe9");
    // Bytes above 0x7f pass through unchanged in both directions; the record does no UTF-8
    // conversion.
    EXPECT_EQ(c.UserName(), "\xe9t\xe9");
}

// A setter rewrites only the length byte and the new characters. After "secret" then "ab", the
// length is 2 but bytes 1383 onward still hold "cret". The getter ignores them because it stops at
// the length.
TEST(SettingsRecords, ShorterTextLeavesTheOldTailBytes)
{
    ConfigRecord c;
    c.SetPassword("secret");
    c.SetPassword("ab");
    EXPECT_EQ(c.Password(), "ab");
    EXPECT_EQ(c.bytes()[1380 + 3], 'c');
}

// AutoConnect treats any nonzero byte as true. OverallFpsChecked is a 4-byte field at 332 that
// reads true only for exactly 1, so the value 2 reads false.
TEST(SettingsRecords, BoolsReadAnyNonZeroByteAsTrue)
{
    ConfigRecord c;
    c.bytes()[2932] = 0x80;
    EXPECT_TRUE(c.AutoConnect());
    c.bytes()[332] = 2; // only 1 checks the menu item
    EXPECT_FALSE(c.OverallFpsChecked());
}

// Editing one field of a patterned record leaves every other byte alone.
template <typename R>
void expectOnlyChanged(const R& before, const R& after, size_t first, size_t count)
{
    // Skips the half-open range [first, first + count). ASSERT_EQ stops at the first stray byte,
    // since later ones would only repeat the failure.
    for (size_t i = 0; i < R::kSize; ++i) {
        if (i >= first && i < first + count)
            continue;
        ASSERT_EQ(after.bytes()[i], before.bytes()[i]) << "at offset " << i;
    }
}

TEST(SettingsRecords, OneFieldEditedCarriesEveryOtherByte)
{
    auto config = patterned<ConfigRecord>();
    auto editedConfig = config;
    editedConfig.SetRefreshInterval(1000);
    EXPECT_EQ(editedConfig.RefreshInterval(), 1000);
    // The refresh interval is the 4-byte int at 2916, so only bytes 2916–2919 may change.
    expectOnlyChanged(config, editedConfig, 2916, 4);

    auto extra1 = patterned<Extra1Record>();
    auto editedExtra1 = extra1;
    editedExtra1.SetScrambledUserPassword("ddd");
    // Setting "ddd" writes a length byte and three characters, so only 1304–1307 may change.
    expectOnlyChanged(extra1, editedExtra1, 1304, 4);

    auto diskman = patterned<DiskManRecord>();
    auto editedDiskman = diskman;
    editedDiskman.SetTouchedFlag(true);
    expectOnlyChanged(diskman, editedDiskman, 267, 1);
}

// EffectiveRefreshInterval maps any stored value of zero or below to 1000 and passes positive
// values through. The stored field itself is never rewritten.
TEST(SettingsRecords, RefreshIntervalOfZeroOrLessPollsOnceASecond)
{
    struct Case {
        int32_t stored, effective;
    };
    for (Case k : {Case{0, 1000}, Case{-5, 1000}, Case{10, 10}, Case{500, 500}, Case{30000, 30000}}) {
        ConfigRecord c;
        c.SetRefreshInterval(k.stored);
        EXPECT_EQ(c.EffectiveRefreshInterval(), k.effective) << k.stored;
        EXPECT_EQ(c.RefreshInterval(), k.stored) << "the stored value is kept";
    }
}

// Out-of-range rows and columns fall back to 1, not to the nearest bound, so 7 becomes 1 rather
// than 6.
TEST(SettingsRecords, PrintLayoutClampedToOneToSix)
{
    struct Case {
        int32_t stored, clamped;
    };
    for (Case k : {Case{0, 1}, Case{7, 1}, Case{-1, 1}, Case{1, 1}, Case{6, 6}, Case{3, 3}}) {
        Extra1Record e;
        e.SetPrintRows(k.stored);
        e.SetPrintColumns(k.stored);
        e.ClampPrintLayout();
        EXPECT_EQ(e.PrintRows(), k.clamped) << k.stored;
        EXPECT_EQ(e.PrintColumns(), k.clamped) << k.stored;
    }
}

// Width survives only within 60–350 and height within 60–290. A value outside on either side
// resets to the defaults 160 and 120 rather than the nearest bound, so 400 and 59 both become 160.
TEST(SettingsRecords, CellSizeClampedToItsRanges)
{
    struct Case {
        int32_t width, height, clampedWidth, clampedHeight;
    };
    const Case cases[] = {
        {400, 300, 160, 120}, {59, 59, 160, 120}, {351, 291, 160, 120},
        {60, 60, 60, 60},     {350, 290, 350, 290}, {0, -1, 160, 120},
    };
    for (const Case& k : cases) {
        DiskManRecord d;
        d.SetCellWidth(k.width);
        d.SetCellHeight(k.height);
        d.ClampCellSize();
        EXPECT_EQ(d.CellWidth(), k.clampedWidth) << k.width;
        EXPECT_EQ(d.CellHeight(), k.clampedHeight) << k.height;
    }
}
