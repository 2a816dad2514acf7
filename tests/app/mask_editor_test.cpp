// The mask editor against Python's imaging library as the other reader and
// writer of mask.bmp: the mask it saves is read back by the peer, and the
// peer writes the hostile files (other sizes, 8 bits, truncated, a lying
// header) that the editor must survive. Also the tool square, Unmask, the
// picture under the mask, and the questions on closing.
#include "app/dialogs/maskedit.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "platform/files/ensure_directory.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/read_only_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrNo;
using orv::gui::mrOk;
using orv::gui::mrYes;
using orv::gui::Rect;
using orv::gui::TRect;
using orvtest::ModalScript;

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Runs Debian's Python on a script with arguments; its standard output.
std::string Python(const std::string& script, const QStringList& args)
{
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", QString::fromStdString(script)} + args);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return "";
    }
    return python.readAllStandardOutput().toStdString();
}

// The peer's reading of a mask: "width height bits", then "x,y" of every red
// pixel, then the count of pixels neither red nor white.
const char* kReadMask = R"(
import struct, sys
from PIL import Image
path = sys.argv[1]
with open(path, 'rb') as f:
    header = f.read(54)
width, height = struct.unpack('<ii', header[18:26])
bits = struct.unpack('<H', header[28:30])[0]
im = Image.open(path).convert('RGB')
print(width, height, bits)
other = 0
for y in range(im.height):
    for x in range(im.width):
        p = im.getpixel((x, y))
        if p == (255, 0, 0):
            print('%d,%d' % (x, y))
        elif p != (255, 255, 255):
            other += 1
print('other', other)
)";

// The peer's hostile masks, each in the folder given.
const char* kWriteHostile = R"(
import os, struct, sys
from PIL import Image, ImageDraw
folder = sys.argv[1]
def path(name):
    d = os.path.join(folder, name)
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, 'mask.bmp')
big = Image.new('RGB', (400, 300), 'white')
ImageDraw.Draw(big).rectangle((10, 10, 19, 19), fill=(255, 0, 0))
ImageDraw.Draw(big).rectangle((330, 250, 399, 299), fill=(255, 0, 0))
big.save(path('big'), 'BMP')
Image.new('RGB', (100, 50), (255, 0, 0)).save(path('small'), 'BMP')
pal = Image.new('P', (320, 240), 0)
pal.putpalette([255, 255, 255, 255, 0, 0] + [0] * 762)
ImageDraw.Draw(pal).rectangle((40, 30, 79, 59), fill=1)
pal.save(path('palette'), 'BMP')
whole = Image.new('RGB', (320, 240), (255, 0, 0))
whole.save(path('truncated'), 'BMP')
with open(path('truncated'), 'r+b') as f:
    f.truncate(1000)
with open(path('liar'), 'wb') as f:  # a header for 100000 x 100000 pixels and 10 bytes of them
    f.write(b'BM' + struct.pack('<IHHI', 64, 0, 0, 54))
    f.write(struct.pack('<IiiHHIIiiII', 40, 100000, 100000, 1, 24, 0, 0, 2835, 2835, 0, 0))
    f.write(b'\0' * 10)
with open(path('garbage'), 'wb') as f:
    f.write(bytes(range(256)) * 3)
)";

struct PeerMask {
    int width = 0, height = 0, bits = 0, other = -1;
    std::set<std::pair<int, int>> red;
};

PeerMask ReadWithPeer(const std::string& path)
{
    PeerMask m;
    std::istringstream out(Python(kReadMask, {QString::fromStdString(path)}));
    out >> m.width >> m.height >> m.bits;
    std::string word;
    while (out >> word) {
        if (word == "other") {
            out >> m.other;
            break;
        }
        const size_t comma = word.find(',');
        m.red.insert({std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))});
    }
    return m;
}

std::set<std::pair<int, int>> Square(const TRect& r)
{
    std::set<std::pair<int, int>> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            pixels.insert({x, y});
    return pixels;
}

// Pixels of a colour in a rectangle of a picture (all of it by default).
int CountOf(const QImage& image, QRgb colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

struct MaskEditorTest : ::testing::Test {
    // A folder that cannot be made is reported as the program reports it.
    void SetUp() override
    {
        previousReporter = SetFolderErrorReporter(
            [](const std::string& text) { gui::MessageDlg(text, gui::TMsgDlgType::mtError, gui::mbOK); });
    }
    void TearDown() override
    {
        FormRegistry::Instance().DestroyAll();
        SetFolderErrorReporter(previousReporter);
    }
    Tmaskedit& editor() { return FormRegistry::Instance().Get<Tmaskedit>(); }
    // Runs the editor on the folder and its lastpic.jpg; the step acts in it.
    bool edit(const std::string& folderPath, std::function<int(Tmaskedit&)> step, bool halfTurn = false)
    {
        script.then<Tmaskedit>(std::move(step));
        return editor().Execute(folderPath, folderPath + "/lastpic.jpg", halfTurn);
    }
    // A picture of two halves, dark left and light right, as lastpic.jpg.
    void writeTwoHalves(int width = 640, int height = 480)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(20, 20, 20));
        QPainter(&picture).fillRect(QRect(width / 2, 0, width / 2, height), QColor(230, 230, 230));
        ASSERT_TRUE(SaveJpegFile(picture, 95, folder.file("lastpic.jpg")));
    }
    orvtest::ScratchFolder folder;
    ModalScript script;
    FolderErrorReporter previousReporter;
};

} // namespace

TEST(MaskToolSquare, IsCentredOnTheMouseAndStaysInside)
{
    struct Row {
        int x, y, size;
        TRect square;
    };
    const Row rows[] = {
        {0, 0, 32, Rect(0, 0, 32, 32)},          // (0,0)-(31,31)
        {319, 239, 32, Rect(288, 208, 320, 240)}, // (288,208)-(319,239)
        {100, 50, 8, Rect(96, 46, 104, 54)},
        {100, 50, 2, Rect(99, 49, 101, 51)},
        {-40, 500, 16, Rect(0, 224, 16, 240)}, // a drag past the edges
    };
    for (const Row& r : rows)
        EXPECT_EQ(Tmaskedit::ToolSquare(r.x, r.y, r.size), r.square) << r.x << "," << r.y << " size " << r.size;
}

TEST_F(MaskEditorTest, AMaskSavedIsRedExactlyWherePaintedForThePeer)
{
    EXPECT_TRUE(edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_EQ(f.Caption(), "Mask Editor");
        EXPECT_EQ(f.ToolSize(), 8);
        EXPECT_EQ(f.CurrentTool(), Tmaskedit::Tool::Mask);
        EXPECT_EQ(CountOf(f.Mask(), kWhite), 320 * 240); // no mask.bmp yet
        EXPECT_EQ(CountOf(f.Background(), kWhite), 320 * 240); // no lastpic.jpg
        f.SizeBtns[4]->Click(); // 32
        f.PaintAt(0, 0);
        f.PaintAt(319, 239);
        f.SizeBtns[0]->Click(); // 2
        f.PaintAt(100, 100);
        EXPECT_TRUE(f.Changed());
        f.SaveBtn->Click(); // "Save Mask and Exit"
        EXPECT_FALSE(f.Changed());
        return f.ModalResult();
    }));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(orvtest::readFile(folder.file("mask.bmp")).size(), 54u + 320 * 240 * 3);
    const PeerMask peer = ReadWithPeer(folder.file("mask.bmp"));
    EXPECT_EQ(peer.width, 320);
    EXPECT_EQ(peer.height, 240);
    EXPECT_EQ(peer.bits, 24);
    EXPECT_EQ(peer.other, 0);
    std::set<std::pair<int, int>> painted = Square(Rect(0, 0, 32, 32));
    painted.merge(Square(Rect(288, 208, 320, 240)));
    painted.merge(Square(Rect(99, 99, 101, 101)));
    EXPECT_EQ(peer.red, painted);

    // Opened again: the saved mask is back, red on the picture.
    edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_EQ(CountOf(f.Mask(), kRed), 32 * 32 * 2 + 4);
        EXPECT_EQ(CountOf(f.Shown(), kRed), 32 * 32 * 2 + 4);
        EXPECT_EQ(f.Shown().pixel(31, 31), kRed);
        EXPECT_EQ(f.Shown().pixel(32, 32), kWhite);
        return int(mrCancel);
    });
}

TEST_F(MaskEditorTest, TheHostileFilesOfThePeerLoadWithoutACrash)
{
    Python(kWriteHostile, {QString::fromStdString(folder.path())});
    struct Case {
        const char* name;
        QRect red; // where the loaded mask is red (empty: nowhere)
    };
    const Case cases[] = {
        {"big", QRect(10, 10, 10, 10)},   // only what lies inside 320 x 240
        {"small", QRect(0, 0, 100, 50)},  // the rest stays white
        {"palette", QRect(40, 30, 40, 30)}, // 8 bits with a colour table
        {"truncated", QRect()},
        {"liar", QRect()},
        {"garbage", QRect()},
    };
    for (const Case& c : cases) {
        const std::string dir = folder.file(c.name);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(dir + "/mask.bmp"))) << c.name;
        edit(dir, [&](Tmaskedit& f) {
            const int red = CountOf(f.Mask(), kRed);
            if (!c.red.isNull()) {
                EXPECT_EQ(red, c.red.width() * c.red.height()) << c.name;
                EXPECT_EQ(CountOf(f.Mask(), kRed, c.red), red) << c.name;
            } else if (std::string(c.name) != "truncated") {
                EXPECT_EQ(CountOf(f.Mask(), kWhite), 320 * 240) << c.name;
            }
            EXPECT_EQ(f.Mask().size(), QSize(320, 240)) << c.name;
            return int(mrCancel);
        });
    }
    EXPECT_TRUE(script.boxes.empty()); // no error box for any of them
}

TEST_F(MaskEditorTest, UnmaskPutsThePictureBack)
{
    writeTwoHalves();
    edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_EQ(f.Background().size(), QSize(320, 240)); // 640 x 480 stretched
        EXPECT_LT(qRed(f.Background().pixel(10, 120)), 60);
        EXPECT_GT(qRed(f.Background().pixel(300, 120)), 200);
        const QImage before = f.Shown().copy();
        f.SizeBtns[3]->Click(); // 16
        f.PaintAt(160, 120);    // across both halves
        EXPECT_EQ(CountOf(f.Shown(), kRed, QRect(152, 112, 16, 16)), 256);
        f.UnmaskBtn->Click();
        EXPECT_TRUE(f.UnmaskBtn->Down());
        EXPECT_FALSE(f.MaskBtn->Down());
        f.SizeBtns[2]->Click(); // 8: only the middle goes back
        f.PaintAt(160, 120);
        EXPECT_EQ(CountOf(f.Mask(), kRed), 256 - 64);
        int restored = 0;
        for (int y = 116; y < 124; ++y)
            for (int x = 156; x < 164; ++x)
                restored += f.Shown().pixel(x, y) == before.pixel(x, y) && f.Mask().pixel(x, y) == kWhite;
        EXPECT_EQ(restored, 64);
        return int(mrNo);
    });
}

TEST_F(MaskEditorTest, TheFlagTurnsThePictureHalfATurn)
{
    writeTwoHalves(320, 240);
    edit(
        folder.path(),
        [](Tmaskedit& f) {
            EXPECT_GT(qRed(f.Background().pixel(10, 120)), 200); // the light half is on the left now
            EXPECT_LT(qRed(f.Background().pixel(300, 120)), 60);
            return int(mrCancel);
        },
        true);
}

TEST_F(MaskEditorTest, APictureThatCannotBeDecodedLeavesWhite)
{
    ASSERT_TRUE(orvtest::writeFile(folder.file("lastpic.jpg"), std::string("\xff\xd8\xff\xe0 not a picture")));
    edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_EQ(CountOf(f.Background(), kWhite), 320 * 240);
        return int(mrCancel);
    });
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(MaskEditorTest, ClearAndRevert)
{
    QImage saved(320, 240, QImage::Format_RGB888);
    saved.fill(Qt::white);
    QPainter(&saved).fillRect(QRect(0, 0, 10, 10), QColor(255, 0, 0));
    ASSERT_TRUE(saved.save(QString::fromStdString(folder.file("mask.bmp")), "BMP"));
    edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_EQ(CountOf(f.Mask(), kRed), 100);
        EXPECT_FALSE(f.Changed());
        f.ClearBtn->Click(); // "Clear whole mask"
        EXPECT_EQ(CountOf(f.Mask(), kRed), 0);
        EXPECT_EQ(CountOf(f.Shown(), kRed), 0);
        EXPECT_TRUE(f.Changed());
        f.PaintAt(200, 200);
        f.RevertBtn->Click(); // "Revert to last saved mask"
        EXPECT_EQ(CountOf(f.Mask(), kRed), 100);
        EXPECT_EQ(CountOf(f.Shown(), kRed), 100);
        EXPECT_TRUE(f.Changed());
        return int(mrCancel);
    });
    EXPECT_EQ(editor().ClearBtn->toolTip().toStdString(), "Clear whole mask");
    EXPECT_EQ(editor().MaskBtn->toolTip().toStdString(), "Select Mask tool");
    EXPECT_EQ(editor().UnmaskBtn->toolTip().toStdString(), "Select UnMask tool");
    EXPECT_EQ(editor().SaveBtn->toolTip().toStdString(), "Save Mask and Exit");
}

TEST_F(MaskEditorTest, ClosingWithChangesAsks)
{
    const std::string mask = folder.file("mask.bmp");
    const std::string question = "Mask has changed. Save?";
    // Cancel keeps the editor open; No closes without saving.
    script.boxAnswers = {mrCancel, mrNo};
    EXPECT_FALSE(edit(folder.path(), [](Tmaskedit& f) {
        EXPECT_TRUE(f.close()); // nothing changed: no question
        f.PaintAt(5, 5);
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.close());
        return int(mrCancel);
    }));
    EXPECT_EQ(script.boxes, (std::vector<std::string>{question, question}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mask)));

    // Yes saves.
    script.boxAnswers = {mrYes};
    EXPECT_TRUE(edit(folder.path(), [](Tmaskedit& f) {
        f.PaintAt(5, 5);
        EXPECT_TRUE(f.close());
        return int(mrCancel);
    }));
    EXPECT_EQ(ReadWithPeer(mask).red, Square(Rect(1, 1, 9, 9)));
}

// A camera's folder exists only once something wrote into it: saving makes
// it (one level, as the data folder is made).
TEST_F(MaskEditorTest, SavingMakesTheMissingMaskFolder)
{
    const std::string camera = folder.file("Cam 1");
    EXPECT_TRUE(edit(camera, [](Tmaskedit& f) {
        f.PaintAt(50, 50);
        f.SaveBtn->Click();
        return f.ModalResult();
    }));
    EXPECT_TRUE(script.boxes.empty()) << script.boxes.front();
    EXPECT_EQ(ReadWithPeer(camera + "/mask.bmp").red, Square(Rect(46, 46, 54, 54)));
}

// A folder that cannot be made, or one that cannot be written: the reason
// is shown and the editor stays open with the mask as painted, also when
// closing says Yes; No then closes.
TEST_F(MaskEditorTest, AMaskThatCannotBeWrittenIsReportedAndKept)
{
    const std::string readOnly = folder.file("read-only");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(readOnly)));
    const struct {
        const char* what;
        std::string folder;
        std::string box; // the start of the box
    } cases[] = {
        {"no parent", folder.file("no-such-data/Cam 1"), "Error creating directory : " + folder.file("no-such-data/Cam 1")},
        {"read-only", readOnly, "Cannot write \"" + readOnly + "/mask.bmp\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orvtest::ScopedReadOnlyFolder guard(readOnly);
        ASSERT_TRUE(guard.active());
        script.boxes.clear();
        script.boxAnswers = {mrOk, mrYes, mrOk, mrNo};
        EXPECT_FALSE(edit(c.folder, [&](Tmaskedit& f) {
            f.PaintAt(50, 50);
            f.SaveBtn->Click();
            EXPECT_EQ(f.ModalResult(), 0); // stays open
            EXPECT_TRUE(f.Changed());
            EXPECT_EQ(CountOf(f.Mask(), kRed), 64);
            // Yes on closing fails the same way and keeps it open; No then closes.
            EXPECT_FALSE(f.close());
            EXPECT_TRUE(f.close());
            return int(mrCancel);
        }));
        ASSERT_EQ(script.boxes.size(), 4u);
        EXPECT_EQ(script.boxes[0].substr(0, c.box.size()), c.box);
        EXPECT_EQ(script.boxes[1], "Mask has changed. Save?");
        EXPECT_EQ(script.boxes[2].substr(0, c.box.size()), c.box);
        EXPECT_EQ(script.boxes[3], "Mask has changed. Save?");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.folder + "/mask.bmp")));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("no-such-data"))));
}

TEST_F(MaskEditorTest, PressingAndDraggingPaints)
{
    edit(folder.path(), [](Tmaskedit& f) {
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.SizeBtns[1]->Click(); // 4
        QTest::mousePress(f.Image1, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(f.Image1, QPoint(60, 20));
        QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, QPoint(60, 20));
        QTest::mouseMove(f.Image1, QPoint(60, 100)); // the button is up: no paint
        EXPECT_EQ(CountOf(f.Mask(), kRed, QRect(18, 18, 4, 4)), 16);
        EXPECT_EQ(CountOf(f.Mask(), kRed, QRect(58, 18, 4, 4)), 16);
        EXPECT_EQ(CountOf(f.Mask(), kRed, QRect(56, 96, 8, 8)), 0);
        f.hide();
        return int(mrNo);
    });
}
