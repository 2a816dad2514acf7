// The owner-drawn grid: cell geometry both ways, one-cell invalidation that
// paints at once, selection by click (asking first) and silently by code,
// and whole-row scrolling.
#include "gui/draw_grid.h"
#include "gui/form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace orv::gui;

namespace {
// A grid of 4 columns and 10 rows with 10-pixel columns, 8-pixel rows, 1-pixel lines and no scroll
// bars. draws counts OnDrawCell calls for each (col, row).
struct GridFixture : ::testing::Test {
    TForm form;
    TDrawGrid* grid = new TDrawGrid(&form);
    std::map<std::pair<int, int>, int> draws;
    void SetUp() override
    {
        grid->SetScrollBars(TScrollStyle::ssNone);
        grid->SetColCount(4);
        grid->SetRowCount(10);
        grid->SetDefaultColWidth(10);
        grid->SetDefaultRowHeight(8);
        grid->SetGridLineWidth(1);
        // Width 4 x (10 + 1) = 44; height 3 x (8 + 1) = 27.
        grid->setGeometry(0, 0, 44, 27); // four columns, three whole rows
        grid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
            ++draws[{c, r}];
            // The fill colour comes from the cell's position (red 10 x col, green 10 x row), so a
            // pixel's colour tells which cell painted it.
            grid->Canvas().Brush.Color = RGB(static_cast<uint8_t>(10 * c), static_cast<uint8_t>(10 * r), 200);
            grid->Canvas().FillRect(rect);
        };
        form.resize(44, 27);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Lets the first paint finish before any test reads draws.
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(GridFixture, CellRectAndMouseToCellAgree)
{
    EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 10, 8));
    // Column 1 starts at 1 x 11 = 11 and ends at 21; row 2 starts at 2 x 9 = 18 and ends at 26.
    // The grid line is left out of the rectangle.
    EXPECT_EQ(grid->CellRect(1, 2), Rect(11, 18, 21, 26));
    EXPECT_TRUE(grid->CellRect(4, 0).IsEmpty()); // no such column
    EXPECT_TRUE(grid->CellRect(0, 5).IsEmpty()); // below the visible rows
    // (43, 26) is the last pixel of cell (3, 2), and (-1, 3) lies outside the grid. Both outputs
    // start at 7, so each check shows that MouseToCell wrote them.
    struct { int x, y, col, row; } cases[] = {
        {0, 0, 0, 0}, {9, 7, 0, 0}, {11, 18, 1, 2}, {20, 25, 1, 2}, {43, 26, 3, 2}, {-1, 3, -1, -1},
    };
    for (const auto& k : cases) {
        int c = 7, r = 7;
        grid->MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(c, k.col) << k.x << "," << k.y;
        EXPECT_EQ(r, k.row) << k.x << "," << k.y;
    }
    grid->SetRowCount(2);
    int c, r;
    // y = 20 would fall in row 2, which no longer exists, so both outputs are -1.
    grid->MouseToCell(5, 20, c, r); // below the last row
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
}

TEST_F(GridFixture, EachVisibleCellIsDrawnInItsRectangle)
{
    const QImage shot = grid->grab().toImage();
    // (15, 20) lies in cell (1, 2), which paints RGB(10, 20, 200).
    EXPECT_EQ(shot.pixelColor(15, 20), ToQColor(RGB(10, 20, 200)));
    EXPECT_EQ(shot.pixelColor(35, 5), ToQColor(RGB(30, 0, 200)));
    EXPECT_EQ(draws.count({0, 3}), 0u); // row 3 is not visible
}

TEST_F(GridFixture, InvalidateCellThenUpdatePaintsOnlyThatCellAtOnce)
{
    draws.clear();
    grid->InvalidateCell(2, 1);
    // Update paints at once, and only the invalidated cell (2, 1) is drawn.
    grid->Update();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws.begin()->first, std::make_pair(2, 1));
    // Row 9 is off screen and column 9 does not exist, so nothing is drawn.
    grid->InvalidateCell(9, 9); // not visible: nothing
    grid->Update();
    EXPECT_EQ(draws.size(), 1u);
}

TEST_F(GridFixture, AClickSelectsTheCellBeforeOnMouseDownAndMaySeeRefusal)
{
    std::vector<std::pair<int, int>> asked;
    bool allow = true;
    grid->OnSelectCell = [&](QObject*, int c, int r, bool& can) {
        asked.push_back({c, r});
        can = allow;
    };
    std::pair<int, int> seenAtMouseDown{-1, -1};
    QPoint downAt;
    grid->OnMouseDown = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
        EXPECT_EQ(b, TMouseButton::mbLeft);
        downAt = QPoint(x, y);
        // Col and Row are read inside OnMouseDown, which shows that the selection has already
        // moved by then.
        seenAtMouseDown = {grid->Col(), grid->Row()};
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(15, 20));
    EXPECT_EQ(downAt, QPoint(15, 20));
    EXPECT_EQ(seenAtMouseDown, std::make_pair(1, 2));
    allow = false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(35, 5));
    // Refused by OnSelectCell, the click leaves the selection at (1, 2), though the handler was
    // still asked.
    EXPECT_EQ(seenAtMouseDown, std::make_pair(1, 2));
    EXPECT_EQ(asked.size(), 2u);
    // Unlike a click, this does not ask OnSelectCell.
    grid->SetSelectionSilently(3, 0);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 0);
}

TEST_F(GridFixture, ALeftClickIsOneClickAndADoubleClickIsNoSecond)
{
    std::vector<std::string> events;
    grid->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
    // OnClick comes after OnMouseUp and sees the column selected by that click.
    grid->OnClick = [&](QObject*) { events.push_back("click " + std::to_string(grid->Col())); };
    grid->OnDblClick = [&](QObject*) { events.push_back("double"); };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(15, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"up", "click 1"}));
    events.clear();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(25, 5));
    // A right click gives OnMouseUp but no OnClick.
    EXPECT_EQ(events, std::vector<std::string>{"up"});
    events.clear();
    // A double click as the window system delivers it: a click, then the
    // second press as a double click, then its release.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(35, 5));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(35, 5));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(35, 5));
    // The double-click press gives "double" in place of a second click; its release still gives
    // "up".
    EXPECT_EQ(events, (std::vector<std::string>{"up", "click 3", "double", "up"}));
}

TEST_F(GridFixture, ScrollingMovesWholeRows)
{
    // 27 pixels hold 3 rows of 8 + 1.
    EXPECT_EQ(grid->VisibleRowCount(), 3);
    grid->SetTopRow(4);
    EXPECT_EQ(grid->TopRow(), 4);
    // Row 4 now sits at the top. Row 3 has scrolled off and has an empty rectangle, and
    // MouseToCell counts from TopRow.
    EXPECT_EQ(grid->CellRect(0, 4), Rect(0, 0, 10, 8));
    EXPECT_TRUE(grid->CellRect(0, 3).IsEmpty());
    int c, r;
    grid->MouseToCell(0, 0, c, r);
    EXPECT_EQ(r, 4);
}

TEST_F(GridFixture, RoomPastTheLastCellTakesTheGridColour)
{
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->SetColor(clWindow);
    grid->Repaint();
    const QImage shot = grid->grab().toImage();
    // (30, 20) lies outside the single 10 x 8 cell, so it shows the grid's colour.
    EXPECT_EQ(shot.pixelColor(30, 20), ToQColor(clWindow));
    // Cell (0, 0) paints RGB(0, 0, 200).
    EXPECT_EQ(shot.pixelColor(5, 5), ToQColor(RGB(0, 0, 200)));
}

// A row counts as visible when the row itself is in the client area; its
// bottom grid line may lie outside.
TEST_F(GridFixture, VisibleRowsNeedNotShowTheirLastGridLine)
{
    // Each case fits rows = (clientHeight + lineWidth) / (8 + lineWidth), rounded down: (26 + 1) /
    // 9 = 3, (25 + 1) / 9 = 2, (7 + 1) / 9 = 0, (29 + 3) / 11 = 2.
    struct {
        int lineWidth, clientHeight, rows;
    } cases[] = {
        {1, 26, 3}, // 3 x (8 + 1) less the last line
        {1, 25, 2}, {1, 27, 3}, {1, 35, 4}, {1, 8, 1}, {1, 7, 0},
        {3, 30, 3}, // 3 x (8 + 3) less the last line
        {3, 29, 2}, {0, 24, 3}, {0, 23, 2},
    };
    for (const auto& k : cases) {
        grid->SetGridLineWidth(k.lineWidth);
        grid->setGeometry(0, 0, 44, k.clientHeight);
        // Checks that the client height equals the geometry's height, so the row counts are taken
        // against the height each case names.
        ASSERT_EQ(grid->ClientHeight(), k.clientHeight);
        EXPECT_EQ(grid->VisibleRowCount(), k.rows) << "line " << k.lineWidth << ", height " << k.clientHeight;
    }
}
