// The week grid of the schedule editors: 49 x 8 cells, a heading row of hours
// ("Time hr >", then "0".."23" over the first half hour of each hour) and a
// heading column of days ("Monday".."Sunday"); cell (h, d) is half hour h
// (1 = 00:00-00:30) of day d (1 = Monday), holding a one-letter text.
#pragma once

#include "gui/string_grid.h"
#include "remote/schedules/schedule_record.h"

namespace orv {

class TScheduleGrid : public gui::TStringGrid {
public:
    static constexpr int kColCount = ScheduleLayout::kHalfHours + 1;
    static constexpr int kRowCount = ScheduleLayout::kDays + 1;
    static constexpr int kHeadingWidth = 60;
    static constexpr int kCellWidth = 15;
    // The letter stored for a cell with no text.
    static constexpr char kBlank = ' ';

    explicit TScheduleGrid(QWidget* parent);

    void WriteHeadings();
    // Every half-hour cell becomes " ".
    void BlankCells();
    // Every cell of the selection becomes the text.
    void FillSelection(const std::string& text);

    // Each cell gets the one-character text of its byte.
    void ShowRecord(const ScheduleRecord& record);
    // Each cell's byte becomes the first character of its text (a blank for
    // an empty cell).
    void StoreCells(ScheduleRecord& record) const;
};

} // namespace orv
