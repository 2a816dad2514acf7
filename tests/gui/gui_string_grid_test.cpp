// The string grid: cells of their own column widths, headings that are never
// selected, and a rectangular selection made by drags, shift-clicks and keys.
#include "gui/form.h"
#include "gui/string_grid.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orv::gui;

namespace {
// A 6 by 4 grid on a shown form: column 0 is 60 pixels wide, the other columns 15, and rows 10
// high. selectionChanges counts every OnSelectionChange call, so tests can check that a selection
// was reported.
struct StringGridFixture : ::testing::Test {
    TForm form;
    TStringGrid* grid = new TStringGrid(&form);
    int selectionChanges = 0;
    void SetUp() override
    {
        grid->SetColCount(6);
        grid->SetRowCount(4);
        grid->SetDefaultColWidth(15);
        grid->SetDefaultRowHeight(10);
        grid->SetColWidths(0, 60);
        grid->resize(grid->sizeHint());
        grid->OnSelectionChange = [this](QObject*) { ++selectionChanges; };
        form.resize(grid->sizeHint());
        form.show();
        // Mouse events and grab() need a window that has really been put on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The centre of a cell.
    QPoint centre(int col, int row) const { return grid->CellRect(col, row).ToQRect().center(); }
};
} // namespace

TEST_F(StringGridFixture, ColumnsHaveTheirOwnWidths)
{
    // Each cell is followed by a one-pixel line. The width is column 0's 60+1 plus five columns of
    // 15+1, which is 141. The height is four rows of 10+1, which is 44.
    EXPECT_EQ(grid->sizeHint(), QSize(61 + 5 * 16, 4 * 11));
    EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 60, 10));
    // Rect takes left, top, right and bottom. Column 1 starts after column 0's 61 pixels and ends
    // at 61+15 = 76.
    EXPECT_EQ(grid->CellRect(1, 0), Rect(61, 0, 76, 10));
    // Column 5 starts at 61 + 4×16 = 125, and row 3 starts at 3×11 = 33.
    EXPECT_EQ(grid->CellRect(5, 3), Rect(125, 33, 140, 43));
    EXPECT_TRUE(grid->CellRect(6, 0).IsEmpty());
    struct {
        int x, y, col, row;
    } cases[] = {{0, 0, 0, 0}, {60, 5, 0, 0}, {61, 5, 1, 0}, {139, 42, 5, 3}, {141, 5, -1, -1}, {5, 44, -1, -1}};
    for (const auto& k : cases) {
        // Starting at 9 shows whether MouseToCell wrote both outputs.
        int c = 9, r = 9;
        grid->MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(std::pair(c, r), std::pair(k.col, k.row)) << k.x << "," << k.y;
    }
    grid->SetCells(2, 1, "R");
    EXPECT_EQ(grid->Cells(2, 1), "R");
    EXPECT_EQ(grid->Cells(3, 1), "");
    EXPECT_EQ(grid->Cells(99, 1), ""); // outside: nothing, no crash
}

TEST_F(StringGridFixture, ADragSelectsTheRectangleFromThePressedCell)
{
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(4, 3));
    QTest::mouseMove(grid, centre(2, 1));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(2, 1));
    // Pressing at (4,3) and dragging to (2,1) gives a rectangle ordered left 2, top 1, right 4,
    // bottom 3.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 4, 3}));
    EXPECT_GT(selectionChanges, 0);

    // Past the headings and the far edge the nearest cells are taken.
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(3, 2));
    // (2,2) lies in heading column 0 and heading row 0, so it is clamped to cell (1,1).
    QTest::mouseMove(grid, QPoint(2, 2));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 2}));
    QTest::mouseMove(grid, QPoint(500, 500));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 2, 5, 3}));

    // A move without the button does not select.
    QTest::mouseMove(grid, centre(1, 1));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 2, 5, 3}));
}

TEST_F(StringGridFixture, HeadingsAreNeverSelected)
{
    // The clicks below land on headings, so this selection must survive them.
    grid->SetSelection({2, 2, 2, 2});
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre(0, 2)); // a day heading
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre(3, 0)); // an hour heading
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 2, 2}));
    grid->SetSelection({0, 0, 9, 9});
    // Columns are clamped to 1..5 and rows to 1..3.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 5, 3}));
}

TEST_F(StringGridFixture, ShiftStretchesTheSelectionFromItsAnchor)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre(2, 1));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, 1}));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, centre(4, 2));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 4, 2}));
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // The anchor stays at (2,1), and Shift+Down moves the far corner from row 2 to row 3.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 4, 3}));
    QTest::keyClick(grid, Qt::Key_Left);
    // Without Shift the selection collapses to a single cell, one to the left of the moving corner
    // (4,3).
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 3, 3, 3}));
    QTest::keyClick(grid, Qt::Key_Home, Qt::ShiftModifier);
    // Shift+Home stretches from the new anchor (3,3) to column 1, the first column that is not a
    // heading.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 3, 3, 3}));
}

TEST_F(StringGridFixture, SelectedCellsAreHighlightedAndHeadingsDrawnAsButtons)
{
    grid->SetSelection({2, 1, 3, 2});
    const QImage shot = grid->grab().toImage();
    const auto colourAt = [&](int col, int row) {
        // Sampling 1 pixel right and 8 down from the top-left stays inside a 15 by 10 cell. The
        // point is then scaled to the grab's device pixels.
        const QPoint p = grid->CellRect(col, row).ToQRect().topLeft() + QPoint(1, 8);
        return shot.pixelColor(p * shot.devicePixelRatio());
    };
    EXPECT_EQ(colourAt(3, 2), ToQColor(clHighlight));
    EXPECT_EQ(colourAt(4, 2), ToQColor(clWindow));
    EXPECT_EQ(colourAt(0, 2), ToQColor(clBtnFace));
}
