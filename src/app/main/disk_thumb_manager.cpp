/*
 * Runs the recordings browser on a draw grid. It keeps file names sorted without regard to case
 * and de-duplicated, and maps cells to list indexes row by row (index = row * columns + col). Each
 * cell is drawn as icon 1 with a label from RecordingLabel. The constructor takes the grid's
 * events with lambdas holding this, and the destructor clears them. Clicks, double clicks,
 * SetCurrent and OpenEntry all set the current index and name and fire OnSelect; a double click
 * then also fires OnOpen.
 */
#include "app/main/disk_thumb_manager.h"

#include "app/main/recording_icons.h"
#include "gui/canvas.h"
#include "gui/color.h"
#include "platform/text/latin1_case.h"
#include "platform/text/day_count.h"
#include "remote/recordings/recording_dates.h"

#include <QDateTime>
#include <algorithm>

namespace orv {

using namespace gui;

namespace {
// Compares only the last suffix.size() characters, ignoring Latin-1 case; a text shorter than the
// suffix never matches.
bool EndsWithIgnoreCase(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size()
           && Latin1EqualsIgnoreCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

void RemoveSuffix(std::string& text, std::string_view suffix)
{
    if (EndsWithIgnoreCase(text, suffix))
        text.resize(text.size() - suffix.size());
}

// Ties between names equal apart from case are broken by plain byte order, so such names stay next
// to each other in a fixed order.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::string la = Latin1LowerCase(a), lb = Latin1LowerCase(b);
    return la != lb ? la < lb : a < b;
}
} // namespace

std::string RecordingLabel(const std::string& fileName)
{
    // Both slash kinds count as folder separators; a name without either is used whole.
    const size_t slash = fileName.find_last_of("/\\");
    std::string label = Latin1LowerCase(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
    // Cut before the suffixes go, so a long name loses its start, not its ending.
    if (label.size() > 18)
        label = label.substr(label.size() - 18);
    // The removals run in order on what is left: "a.jpg.fmpg" loses ".fmpg" and then ".jpg",
    // leaving "A".
    RemoveSuffix(label, ".FMPG");
    RemoveSuffix(label, ".MJPG");
    RemoveSuffix(label, ".JPG");
    if (!label.empty())
        label[0] = Latin1Upper(label[0]);
    // A result of 0 from DateFromFileName, or no date-time from the day count, keeps the cleaned
    // name as the label; otherwise 14 o'clock on 5 March gives "14:00  03/05".
    const double hour = DateFromFileName(label.substr(0, 10));
    const std::optional<QDateTime> at = hour != 0 ? DateTimeFromDayCount(hour) : std::nullopt;
    if (!at)
        return label;
    return TwoDigitString(at->time().hour()) + ":00  " + TwoDigitString(at->date().month()) + "/"
           + TwoDigitString(at->date().day());
}

tdiskthumbmanager::tdiskthumbmanager(TDrawGrid& grid) : grid_(grid)
{
    // Icon n goes to slot n-1, each prepared against the button-face colour.
    const QRgb face = ToQColor(clBtnFace).rgb();
    for (int n = 1; n <= static_cast<int>(icons_.size()); ++n)
        icons_[static_cast<size_t>(n - 1)] = PrepareIcon(RecordingIconResource(n), face);
    grid_.OnClick = [this](QObject* s) { GridClick(s); };
    grid_.OnDblClick = [this](QObject* s) { GridDblClick(s); };
    grid_.OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        GridDrawCell(s, c, r, rect, st);
    };
    // Five more of the grid's events, with nothing to do.
    grid_.OnMouseUp = [](QObject*, TMouseButton, TShiftState, int, int) {};
    grid_.OnMouseMove = [](QObject*, TMouseButton, TShiftState, int, int) {};
    grid_.OnKeyDown = [](QObject*, int&, TShiftState) {};
    grid_.OnKeyUp = [](QObject*, int&, TShiftState) {};
    grid_.OnSelectCell = [](QObject*, int, int, bool&) {};
    // No files yet, so the grid starts with 0 rows.
    LayoutGrid();
}

tdiskthumbmanager::~tdiskthumbmanager()
{
    grid_.OnClick = {};
    grid_.OnDblClick = {};
    grid_.OnDrawCell = {};
    grid_.OnMouseUp = {};
    grid_.OnMouseMove = {};
    grid_.OnKeyDown = {};
    grid_.OnKeyUp = {};
    grid_.OnSelectCell = {};
}

void tdiskthumbmanager::SetFiles(const std::vector<std::string>& names)
{
    files_ = names;
    std::sort(files_.begin(), files_.end(), LessIgnoringCase);
    // After the sort, names equal apart from case are adjacent; unique keeps the first of each
    // run.
    files_.erase(std::unique(files_.begin(), files_.end(),
                             [](const std::string& a, const std::string& b) { return Latin1EqualsIgnoreCase(a, b); }),
                 files_.end());
    LayoutGrid();
}

void tdiskthumbmanager::LayoutGrid()
{
    // A client width of 250 gives 3 columns, and 7 files then need (7+2)/3 = 3 rows; a grid
    // narrower than one cell still gets 1 column.
    const int columns = std::max(1, grid_.ClientWidth() / kCellWidth);
    const int count = static_cast<int>(files_.size());
    const int rows = (count + columns - 1) / columns;
    if (grid_.ColCount() == columns && grid_.RowCount() == rows)
        return;
    grid_.SetColCount(columns);
    grid_.SetRowCount(rows);
    grid_.Repaint();
}

void tdiskthumbmanager::SetCurrent(int index)
{
    // currentIndex_ starts at 0, so SetCurrent(0) before any other choice does nothing.
    if (index == currentIndex_ || index < 0 || index >= static_cast<int>(files_.size()))
        return;
    currentIndex_ = index;
    currentName_ = files_[static_cast<size_t>(index)];
    Fire(OnSelect, nullptr);
    moveCursorTo(index);
}

int tdiskthumbmanager::indexOfCursor() const
{
    // Trailing cells of the last row give indexes past the list and so -1.
    const int index = grid_.Row() * grid_.ColCount() + grid_.Col();
    return index < static_cast<int>(files_.size()) ? index : -1;
}

void tdiskthumbmanager::moveCursorTo(int index)
{
    const int columns = std::max(1, grid_.ColCount());
    // Reverses indexOfCursor: index 7 with 3 columns is column 1, row 2.
    grid_.SetSelectionSilently(index % columns, index / columns);
    grid_.Repaint();
}

void tdiskthumbmanager::GridClick(QObject*)
{
    if (!Active)
        return;
    const int index = indexOfCursor();
    if (index < 0) {
        moveCursorTo(std::max(0, currentIndex_)); // past the last entry: back to the current one
        return;
    }
    // Unlike SetCurrent, clicking the current entry fires OnSelect again.
    currentIndex_ = index;
    currentName_ = files_[static_cast<size_t>(index)];
    Fire(OnSelect, nullptr);
    grid_.Repaint();
}

void tdiskthumbmanager::GridDblClick(QObject*)
{
    if (!Active)
        return;
    const int index = indexOfCursor();
    if (index < 0) {
        // Nothing under the pointer: no recording is opened in its place.
        moveCursorTo(std::max(0, currentIndex_));
        return;
    }
    currentIndex_ = index;
    currentName_ = files_[static_cast<size_t>(index)];
    // OnSelect fires before OnOpen, so the open handler already sees the new current name.
    Fire(OnSelect, nullptr);
    Fire(OnOpen, nullptr);
}

void tdiskthumbmanager::OpenEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    const int columns = std::max(1, grid_.ColCount());
    // The cursor is moved first, because GridDblClick takes its entry from the cursor; while
    // inactive it still returns without opening.
    grid_.SetSelectionSilently(index % columns, index / columns);
    GridDblClick(nullptr);
}

void tdiskthumbmanager::GridDrawCell(QObject*, int col, int row, const TRect& rect, TGridDrawState)
{
    TCanvas& canvas = grid_.Canvas();
    const int index = row * grid_.ColCount() + col;
    canvas.Brush.Color = clWindow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // Every cell is cleared first, so trailing cells past the last file show blank.
    canvas.FillRect(rect);
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    canvas.Draw(rect.Left, rect.Top, icons_[0]);
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 7;
    canvas.Font.Style = 0;
    const bool selected = index == currentIndex_;
    if (selected) {
        canvas.Font.Color = clHighlightText;
        canvas.Brush.Color = clHighlight;
        canvas.Brush.Style = TBrushStyle::bsSolid;
    } else {
        canvas.Font.Color = clBtnText;
        canvas.Brush.Style = TBrushStyle::bsClear;
    }
    canvas.Pen.Color = clBtnText;
    const std::string label = RecordingLabel(files_[static_cast<size_t>(index)]);
    const TRect area = Bounds(rect.Left + kLabelLeft, rect.Top + kLabelTop, kLabelWidth, kLabelHeight);
    // Centres the label in its 72x12 area; max(0, ...) keeps text wider than the area from
    // starting left of it.
    const int x = std::max(0, (kLabelWidth - canvas.TextWidth(label)) / 2);
    const int y = std::max(0, (kLabelHeight - canvas.TextHeight(label)) / 2);
    canvas.TextRect(area, area.Left + x, area.Top + y, label);
}

// Each of these keeps the interface and does nothing; the two that count return 0.
int tdiskthumbmanager::FilesDeleted() { return 0; }
void tdiskthumbmanager::SetDataFolder(const std::string&) {}
void tdiskthumbmanager::CameraShown() {}
void tdiskthumbmanager::PageChanged() {}
int tdiskthumbmanager::Printed() { return 0; }

} // namespace orv
