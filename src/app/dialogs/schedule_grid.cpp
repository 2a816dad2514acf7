/*
 * Maps the week grid to and from schedule records. Row 0 and column 0 hold headings. Cell (half,
 * day), for half 1 to kColCount-1 and day 1 to kRowCount-1, matches record.Cell(day, half) one to
 * one, and each cell holds its byte as a one-character text.
 */
#include "app/dialogs/schedule_grid.h"

#include <array>

namespace orv {

namespace {
constexpr const char* kTimeHeading = "Time hr >";
constexpr std::array<const char*, ScheduleLayout::kDays> kDayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};
} // namespace

TScheduleGrid::TScheduleGrid(QWidget* parent) : gui::TStringGrid(parent)
{
    setObjectName("StringGrid1");
    // One column per half hour plus the heading column; rows are the days plus the heading row.
    SetColCount(kColCount);
    SetRowCount(kRowCount);
    SetFixedCols(1);
    SetFixedRows(1);
    SetDefaultColWidth(kCellWidth);
    SetColWidths(0, kHeadingWidth);
    // sizeHint is taken after the counts and widths are set, so the widget is sized to show every
    // column.
    resize(sizeHint());
}

void TScheduleGrid::WriteHeadings()
{
    SetCells(0, 0, kTimeHeading);
    for (int hour = 0; hour < 24; ++hour)
        SetCells(1 + 2 * hour, 0, std::to_string(hour));
    for (int day = 1; day <= ScheduleLayout::kDays; ++day)
        SetCells(0, day, kDayNames[static_cast<size_t>(day - 1)]);
}

void TScheduleGrid::BlankCells()
{
    for (int day = 1; day < kRowCount; ++day)
        for (int half = 1; half < kColCount; ++half)
            SetCells(half, day, std::string(1, kBlank));
}

void TScheduleGrid::FillSelection(const std::string& text)
{
    const gui::TGridRect s = Selection();
    // Both bounds are inclusive: a one-cell selection has Top equal to Bottom and Left equal to
    // Right.
    for (int row = s.Top; row <= s.Bottom; ++row)
        for (int col = s.Left; col <= s.Right; ++col)
            SetCells(col, row, text);
}

void TScheduleGrid::ShowRecord(const ScheduleRecord& record)
{
    for (int day = 1; day < kRowCount; ++day)
        for (int half = 1; half < kColCount; ++half)
            SetCells(half, day, std::string(1, static_cast<char>(record.Cell(day, half))));
}

void TScheduleGrid::StoreCells(ScheduleRecord& record) const
{
    for (int day = 1; day < kRowCount; ++day) {
        for (int half = 1; half < kColCount; ++half) {
            const std::string text = Cells(half, day);
            // Only the first character is kept: "MR" stores 'M', and an empty cell stores a blank.
            record.SetCell(day, half, static_cast<uint8_t>(text.empty() ? kBlank : text.front()));
        }
    }
}

} // namespace orv
