// The camera record, the camera-type record, the *.CDF folder, remcams.def
// and ignore.cam, against offsets and bytes written out by hand.
#include "remote/cameras/camera_list_files.h"
#include "remote/cameras/camera_record.h"
#include "remote/cameras/camera_type_record.h"
#include "remote/cameras/camera_types.h"
#include "platform/files/file_error.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orv;
using orvtest::writeFile;

namespace {

// A record buffer with a length-prefixed string written by hand at offset.
void PutString(std::vector<uint8_t>& bytes, size_t offset, const std::string& text)
{
    bytes[offset] = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        bytes[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

std::vector<uint8_t> CameraBytes(const std::string& name)
{
    std::vector<uint8_t> b(19736, 0);
    PutString(b, 0, name);
    return b;
}

} // namespace

TEST(CameraRecord, ReadsTheFieldsAtTheirOffsets)
{
    std::vector<uint8_t> b(19736, 0xEE); // every other byte must be carried unchanged
    PutString(b, 0, "Gate");
    PutString(b, 256, "10.0.0.7:8080");
    PutString(b, 512, "snap.jpg");
    PutString(b, 2562, "index.html");
    PutString(b, 2818, "setup.html");
    PutString(b, 3074, "");
    b[3336] = 1;
    PutString(b, 4882, "PanCam 2");
    b[5408] = 0x03; b[5409] = 0x00; b[5410] = 0xFB; b[5411] = 0xFF; b[5413] = 1;
    b[7252] = 3; b[7253] = 0; b[7254] = 0; b[7255] = 0;
    b[7269] = 1;
    PutString(b, 7271, "Light");               // function 1
    PutString(b, 7271 + 15 * 770, "Siren");   // function 16
    b[19624] = 9;

    CameraRecord r = CameraRecord::FromBytes(b.data(), b.size());
    EXPECT_EQ(r.Name(), "Gate");
    EXPECT_EQ(r.Address(), "10.0.0.7:8080");
    EXPECT_EQ(r.PicturePath(), "snap.jpg");
    EXPECT_EQ(r.HomePath(), "index.html");
    EXPECT_EQ(r.ConfigPath(), "setup.html");
    EXPECT_EQ(r.StatusText(), "");
    EXPECT_EQ(r.FrameStyle(), 1);
    EXPECT_EQ(r.TypeName(), "PanCam 2");
    EXPECT_EQ(r.EnhancerValue1(), 3);
    EXPECT_EQ(r.EnhancerValue2(), -5);
    EXPECT_EQ(r.EnhancerOn(), 1);
    EXPECT_EQ(r.TypeField(), 3);
    EXPECT_EQ(r.MaskSet(), 1);
    EXPECT_EQ(r.UserFunctionName(1), "Light");
    EXPECT_EQ(r.UserFunctionName(16), "Siren");
    EXPECT_EQ(r.UserFunctionName(17), "");
    EXPECT_EQ(r.PlayerByte(), 9);
    EXPECT_EQ(std::vector<uint8_t>(r.bytes().data(), r.bytes().data() + 19736), b);

    r.SetEnhancer(7, 8, 0);
    EXPECT_EQ(r.bytes().data()[5408], 7);
    EXPECT_EQ(r.bytes().data()[5410], 8);
    EXPECT_EQ(r.bytes().data()[5413], 0);
    EXPECT_EQ(r.bytes().data()[5412], 0xEE);
}

TEST(CameraRecord, LengthBytesAreClampedToTheField)
{
    std::vector<uint8_t> b(19736, 'a');
    b[0] = 255; // a full name: all 255 characters are text
    CameraRecord r = CameraRecord::FromBytes(b.data(), b.size());
    EXPECT_EQ(r.Name().size(), 255u);
    // a short source is zero-filled
    CameraRecord shortOne = CameraRecord::FromBytes(b.data(), 10);
    EXPECT_EQ(shortOne.bytes().data()[10], 0);
    EXPECT_EQ(shortOne.bytes().data()[19735], 0);
}

TEST(CameraTypeRecord, ReadsAndWritesTheFieldsAtTheirOffsets)
{
    std::vector<uint8_t> b(18224, 0);
    PutString(b, 0, "PanCam 2");
    PutString(b, 2818, "/left");
    PutString(b, 5122, "/af");
    PutString(b, 5634, "/preset?n=");
    b[1280] = 1;
    b[5890] = 8;
    b[5892] = 4; // channels 4
    b[5896] = 2; // motion protocol 2
    b[5900] = 1;
    b[5902 + 15 * 770] = 1;                      // function 16 enabled
    PutString(b, 5902 + 15 * 770 + 1, "Wipe");  // name
    PutString(b, 5902 + 15 * 770 + 257, "hint");
    b[5902 + 15 * 770 + 513] = 1;
    PutString(b, 5902 + 15 * 770 + 514, "/wipe");
    CameraTypeRecord r = CameraTypeRecord::FromBytes(b.data(), b.size());
    EXPECT_EQ(r.Name(), "PanCam 2");
    EXPECT_EQ(r.Text(CameraTypeLayout::PanLeftUrl), "/left");
    EXPECT_EQ(r.Text(CameraTypeLayout::FocusAutoUrl), "/af");
    EXPECT_EQ(r.Text(CameraTypeLayout::PresetUrl), "/preset?n=");
    EXPECT_TRUE(r.Flag(CameraTypeLayout::VariableSizeImages));
    EXPECT_FALSE(r.Flag(CameraTypeLayout::VariableQualityImages));
    EXPECT_TRUE(r.Flag(CameraTypeLayout::MultiChannel));
    EXPECT_EQ(r.PresetCount(), 8);
    EXPECT_EQ(r.ChannelCount(), 4);
    EXPECT_EQ(r.MotionProtocol(), 2);
    EXPECT_EQ(r.Functions().Entry(16), (UserFunction{true, "Wipe", "hint", true, "/wipe"}));
    EXPECT_FALSE(r.Functions().Entry(1).enabled);

    // function 16 ends at byte 18,221; the two reserved bytes stay untouched
    CameraTypeRecord w;
    UserFunctionTable functions;
    functions.SetEntry(16, {true, std::string(255, 'n'), "", false, std::string(255, 'u')});
    w.SetFunctions(functions);
    EXPECT_EQ(w.bytes().data()[18221], 'u');
    EXPECT_EQ(w.bytes().data()[18222], 0);
    EXPECT_EQ(w.bytes().data()[5902 + 15 * 770], 1);
}

TEST(UserFunctionTable, EntriesLieAtTheirOffsetsAndAnEntryWrittenAsReadKeepsItsBytes)
{
    std::vector<uint8_t> b(12320, 0xEE); // stale bytes behind every text
    const size_t e = 6 * 770;             // entry 7
    b[e] = 2;                             // enabled, written by another program as 2
    PutString(b, e + 1, "Light");
    PutString(b, e + 257, "Lamp on");
    b[e + 513] = 0;
    PutString(b, e + 514, "/light");
    UserFunctionTable t = UserFunctionTable::FromBytes(b.data());
    EXPECT_EQ(t.Entry(7), (UserFunction{true, "Light", "Lamp on", false, "/light"}));
    EXPECT_EQ(t.Entry(0), UserFunction{});
    EXPECT_EQ(t.Entry(17), UserFunction{});

    for (int n = 1; n <= 16; ++n)
        t.SetEntry(n, t.Entry(n));
    EXPECT_EQ(std::vector<uint8_t>(t.bytes().begin(), t.bytes().end()), b);

    t.SetEntry(7, {false, "Lamp", "Lamp on", true, "/light"});
    EXPECT_EQ(t.bytes()[e], 0);
    EXPECT_EQ(t.bytes()[e + 1], 4);
    EXPECT_EQ(t.bytes()[e + 513], 1);
    t.SetEntry(17, {true, "x", "", false, ""}); // ignored
    EXPECT_EQ(t.bytes()[16 * 770 - 1], 0xEE);
}

TEST(CameraTypeList, LoadsEveryCdfFileCaseInsensitivelyAndFindsByName)
{
    orvtest::ScratchHome home;
    std::vector<uint8_t> a(18224, 0), b(18224, 0);
    PutString(a, 0, "PanCam 2");
    a[5890] = 3;
    PutString(b, 0, "Fixed");
    writeFile(home.file("pancam2.CDF"), a);
    writeFile(home.file("fixed.cdf"), b);
    // a short file is taken as far as it goes
    std::vector<uint8_t> c(300, 0);
    PutString(c, 0, "Short One");
    c[299] = 0x55;
    writeFile(home.file("short.Cdf"), c);
    writeFile(home.file("notes.txt"), a);
    writeFile(home.file("cdf"), a);

    CameraTypeList types;
    types.Load(home.path());
    ASSERT_EQ(types.Count(), 3u);
    EXPECT_EQ(types.Names(), (std::vector<std::string>{"fixed", "pancam 2", "short one"}));
    const int i = types.Find("PANCAM 2");
    ASSERT_GE(i, 0);
    EXPECT_EQ(types.At(size_t(i)).PresetCount(), 3);
    EXPECT_EQ(types.Find("nothing"), -1);
    const CameraTypeRecord& s = types.At(size_t(types.Find("short one")));
    EXPECT_EQ(s.bytes().data()[299], 0x55);
    EXPECT_EQ(s.bytes().data()[300], 0);
    EXPECT_EQ(s.bytes().data()[18223], 0);
}

TEST(CameraTypeList, SixHundredTypesLoadAndTheNextOneFails)
{
    orvtest::ScratchHome home;
    std::vector<uint8_t> rec(18224, 0);
    for (int i = 0; i < 600; ++i) {
        PutString(rec, 0, "type" + std::to_string(i));
        writeFile(home.file("t" + std::to_string(i) + ".CDF"), rec);
    }
    CameraTypeList types;
    types.Load(home.path());
    EXPECT_EQ(types.Count(), 600u);
    writeFile(home.file("one-more.cdf"), rec);
    try {
        types.Load(home.path());
        FAIL() << "601 types loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Too many camera defs");
    }
}

TEST(CameraListFiles, WholeRecordsOnlyAndEmptyNamesKept)
{
    orvtest::ScratchHome home;
    std::vector<uint8_t> file;
    for (const char* n : {"One", "", "Two"}) {
        auto b = CameraBytes(n);
        file.insert(file.end(), b.begin(), b.end());
    }
    file.resize(file.size() + 100, 0x41); // a partial fourth record
    writeFile(home.file("remcams.def"), file);
    auto records = ReadCameraDefinitions(home.file("remcams.def"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Name(), "One");
    EXPECT_EQ(records[1].Name(), "");
    EXPECT_EQ(records[2].Name(), "Two");
    EXPECT_TRUE(ReadCameraDefinitions(home.file("missing.def")).empty());
}

TEST(CameraListFiles, IgnoreListLinesMatchWithoutCase)
{
    orvtest::ScratchHome home;
    std::ofstream(home.file("ignore.cam"), std::ios::binary) << "Back Door\r\nGARAGE\nside\rLast";
    auto lines = ReadIgnoreList(home.file("ignore.cam"));
    EXPECT_EQ(lines, (std::vector<std::string>{"Back Door", "GARAGE", "side", "Last"}));
    EXPECT_TRUE(IsIgnored(lines, "back door"));
    EXPECT_TRUE(IsIgnored(lines, "Garage"));
    EXPECT_FALSE(IsIgnored(lines, "Back Door "));
    EXPECT_FALSE(IsIgnored(lines, "Front"));
    EXPECT_TRUE(ReadIgnoreList(home.file("nothing.cam")).empty());
}

// An ignore.cam that is no readable file hides nothing and says why, naming
// the file; one the Ignore command would rewrite is refused the same way.
TEST(CameraListFiles, AnIgnoreListThatCannotBeReadHidesNothingAndSaysWhy)
{
    orvtest::ScratchHome home;
    ASSERT_EQ(::mkdir(home.file("folder.cam").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(home.file("pipe.cam").c_str(), 0600), 0);
    ASSERT_TRUE(writeFile(home.file("full.cam"), std::string(kMaxIgnoreFileBytes - 6, 'x') + "\r\nGate"));
    ASSERT_TRUE(writeFile(home.file("over.cam"), std::string(kMaxIgnoreFileBytes + 1, 'x')));
    const struct {
        const char* file;
        size_t lines;
        const char* reason; // "" = read
    } cases[] = {
        {"nothing.cam", 0, ""},
        {"full.cam", 2, ""}, // exactly the limit
        {"over.cam", 0, "larger than 1048576 bytes"},
        {"folder.cam", 0, "Is a directory"},
        {"pipe.cam", 0, "not a regular file"},
    };
    for (const auto& c : cases) {
        const std::string path = home.file(c.file);
        std::string error = "stale";
        EXPECT_EQ(ReadIgnoreList(path, &error).size(), c.lines) << c.file;
        EXPECT_EQ(error, *c.reason ? "Cannot read \"" + path + "\": " + c.reason : "") << c.file;
        if (*c.reason)
            EXPECT_THROW(ReadIgnoreListForChange(path), FileError) << c.file;
    }
}
