// The recordings browser: cell labels, the grid's layout by its width, the
// sorted list, clicks and double clicks (also past the last entry), the
// cells as drawn and the icons.
#include "app/main/disk_thumb_manager.h"
#include "app/main/recording_icons.h"
#include "gui/color.h"
#include "gui/form.h"

#include <QTest>
#include <set>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::gui;

TEST(RecordingLabel, HourAndDateOrTheNameStripped)
{
    const struct {
        const char* name;
        const char* label;
    } cases[] = {
        {"2005062014.MJPG", "14:00  06/20"},
        {"2004123118.mjpg", "18:00  12/31"},
        {"2005062000", "00:00  06/20"},
        {"recordings\\2005062014.MJPG", "14:00  06/20"},
        {"/var/rec/2005062014.jpg", "14:00  06/20"},
        // Not a date and hour: the stripped, lower-cased name, capital first.
        {"foo.jpg", "Foo"},
        {"CAMERA.MJPG", "Camera"},
        {"2005063014.MJPG", "14:00  06/30"},
        {"2005063114.MJPG", "2005063114"},  // no 31 June
        {"2005022914.MJPG", "2005022914"},  // no 29 February in 2005
        {"2005062024.MJPG", "2005062024"},  // no hour 24
        // The last 18 characters of a long name.
        {"cam1_2005062014.mjpg", "M1_2005062014"},
        // Suffixes in their order, each tried on what the one before left.
        {"x.MJPG.FMPG", "X"},
        {"x.FMPG.MJPG", "X.fmpg"},
        {"x.jpg.mjpg", "X"},
        {"x.mjpg.jpg", "X.mjpg"},
        {"", ""},
        {".MJPG", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingLabel(c.name), c.label) << c.name;
}

namespace {
struct BrowserTest : ::testing::Test {
    TForm form;
    TDrawGrid* grid = new TDrawGrid(&form);
    std::unique_ptr<tdiskthumbmanager> browser;
    std::vector<std::string> events;

    void SetUp() override
    {
        grid->SetScrollBars(TScrollStyle::ssNone);
        grid->SetGridLineWidth(0);
        grid->DefaultDrawing = false;
        grid->SetDefaultColWidth(tdiskthumbmanager::kCellWidth);
        grid->SetDefaultRowHeight(tdiskthumbmanager::kCellHeight);
        grid->setGeometry(0, 0, 240, 200); // three columns
        form.resize(240, 200);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        browser = std::make_unique<tdiskthumbmanager>(*grid);
        browser->OnSelect = [this](QObject*) { events.push_back("select " + browser->CurrentName()); };
        browser->OnOpen = [this](QObject*) { events.push_back("open " + browser->CurrentName()); };
    }

    // As the window system delivers it: a click, the second press as a
    // double click, its release.
    void doubleClick(QPoint at)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }
    QPoint centreOf(int col, int row) const { return grid->CellRect(col, row).ToQRect().center(); }
    QRgb pixel(int x, int y) const { return grid->grab().toImage().pixel(x, y); }
};
} // namespace

TEST_F(BrowserTest, ColumnsFollowTheWidthAndRowsTheCount)
{
    const struct {
        int width, files, columns, rows;
    } cases[] = {
        {150, 3, 1, 3}, {160, 3, 2, 2}, {240, 3, 3, 1}, {240, 4, 3, 2}, {79, 2, 1, 2}, {240, 0, 3, 0}, {0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        grid->resize(c.width, 200);
        std::vector<std::string> names;
        for (int i = 0; i < c.files; ++i)
            names.push_back("20050620" + std::to_string(10 + i) + ".MJPG");
        browser->SetFiles(names);
        EXPECT_EQ(grid->ColCount(), c.columns) << c.width << " wide, " << c.files << " files";
        EXPECT_EQ(grid->RowCount(), c.rows) << c.width << " wide, " << c.files << " files";
    }
}

TEST_F(BrowserTest, NamesAreSortedWithoutRegardToCaseAndKeptOnce)
{
    browser->SetFiles({"b.MJPG", "2005062014.MJPG", "A.mjpg", "a.MJPG", "2005062013.MJPG"});
    EXPECT_EQ(browser->Files(), (std::vector<std::string>{"2005062013.MJPG", "2005062014.MJPG", "A.mjpg", "b.MJPG"}));
    browser->SetFiles({});
    EXPECT_TRUE(browser->Files().empty());
    EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(BrowserTest, ClicksSelectAndADoubleClickOpens)
{
    browser->SetFiles({"2005062010.MJPG", "2005062011.MJPG", "2005062012.MJPG", "2005062013.MJPG"});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(1, 0));
    EXPECT_TRUE(events.empty()) << "inactive until the window was shown";
    EXPECT_EQ(browser->CurrentIndex(), 0);

    browser->Active = true;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(1, 0));
    EXPECT_EQ(events, std::vector<std::string>{"select 2005062011.MJPG"});
    EXPECT_EQ(browser->CurrentIndex(), 1);
    EXPECT_EQ(grid->Col(), 1);

    // Past the last entry: nothing selected, the cursor goes back.
    events.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(2, 1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(browser->CurrentIndex(), 1);
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(1, 0));

    events.clear();
    doubleClick(centreOf(0, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"select 2005062013.MJPG", "select 2005062013.MJPG",
                                                "open 2005062013.MJPG"}));
    EXPECT_EQ(browser->CurrentIndex(), 3);

    // A double click past the end opens nothing in its place.
    events.clear();
    doubleClick(centreOf(1, 1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(0, 1));
}

TEST_F(BrowserTest, SetCurrentMovesTheCursorOnlyForAnotherEntryOfTheList)
{
    browser->SetFiles({"2005062010.MJPG", "2005062011.MJPG", "2005062012.MJPG", "2005062013.MJPG"});
    for (int index : {-1, 4, 0})
        browser->SetCurrent(index);
    EXPECT_TRUE(events.empty());
    browser->SetCurrent(3);
    EXPECT_EQ(events, std::vector<std::string>{"select 2005062013.MJPG"});
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(0, 1));
}

TEST_F(BrowserTest, CellsShowTheIconAndTheLabelTheSelectedOneHighlighted)
{
    browser->SetFiles({"2005062010.MJPG", "2005062011.MJPG"});
    browser->SetCurrent(1);
    grid->Repaint();
    const QImage icon = browser->Icon(1);
    // The icon at each cell's top-left corner, silver left out.
    EXPECT_EQ(pixel(40, 30), icon.pixel(40, 30));
    EXPECT_EQ(pixel(120, 30), icon.pixel(40, 30));
    EXPECT_EQ(QColor(pixel(0, 0)), ToQColor(clBtnFace));
    // The label area: filled with the highlight for the selected entry only.
    EXPECT_EQ(QColor(pixel(80 + 4, 64)), ToQColor(clHighlight));
    EXPECT_EQ(QColor(pixel(4, 64)), ToQColor(clWindow));
    // A cell past the last entry is the window's colour.
    EXPECT_EQ(QColor(pixel(200, 30)), ToQColor(clWindow));
}

TEST(RecordingIcons, SixOfOurOwnOnSilverShownOnTheButtonFace)
{
    std::set<QRgb> skies;
    for (int n = 1; n <= 6; ++n) {
        const QImage resource = RecordingIconResource(n);
        ASSERT_EQ(resource.size(), QSize(kRecordingIconWidth, kRecordingIconHeight)) << n;
        EXPECT_EQ(resource.pixel(0, 0), kIconTransparent) << n;
        const QImage shown = PrepareIcon(resource, qRgb(1, 2, 3));
        EXPECT_EQ(shown.pixel(0, 0), qRgb(1, 2, 3)) << n;
        EXPECT_EQ(shown.pixel(40, 32), resource.pixel(40, 32)) << n;
        skies.insert(resource.pixel(20, 20));
    }
    EXPECT_EQ(skies.size(), 6u);
    EXPECT_TRUE(RecordingIconResource(0).isNull());
    EXPECT_TRUE(RecordingIconResource(7).isNull());
}
