// The recordings browser: the current camera's recordings on the host as a
// grid of icon cells (80 pixels wide), each labelled with the hour and date
// its name gives, in name order. A click selects a recording, a double
// click opens it (the owner's open event).
#pragma once

#include "gui/draw_grid.h"
#include "gui/events.h"

#include <QImage>
#include <array>
#include <string>
#include <vector>

namespace orv {

// The label of a recording's cell: its name without folders, lower-cased,
// its last 18 characters, without a trailing ".FMPG", then ".MJPG", then
// ".JPG" (any case), first letter upper-cased; "HH:00  MM/DD" instead when
// its first ten characters are a date and hour YYYYMMDDHH.
std::string RecordingLabel(const std::string& fileName);

class tdiskthumbmanager {
public:
    static constexpr int kCellWidth = 80;
    static constexpr int kCellHeight = 80;
    // Where the label goes inside a cell.
    static constexpr int kLabelLeft = 4, kLabelTop = 64, kLabelWidth = 72, kLabelHeight = 12;

    // Prepares the icons, takes the grid's events (click, double click, cell
    // drawing; five more with nothing to do) and lays the grid out.
    explicit tdiskthumbmanager(gui::TDrawGrid& grid);
    // Gives the grid's events back.
    ~tdiskthumbmanager();
    tdiskthumbmanager(const tdiskthumbmanager&) = delete;
    tdiskthumbmanager& operator=(const tdiskthumbmanager&) = delete;

    // The list becomes these names, sorted without regard to case (a name
    // met twice is kept once), and the grid is laid out for them.
    void SetFiles(const std::vector<std::string>& names);
    // Columns: as many 80-pixel cells as fit across (at least 1); rows:
    // enough for every file. The grid changes only when they differ.
    void LayoutGrid();
    // Makes the entry current (nothing for an index outside the list or the
    // current one): the selection event, and the grid cursor on its cell.
    void SetCurrent(int index);

    const std::vector<std::string>& Files() const { return files_; }
    int CurrentIndex() const { return currentIndex_; }
    const std::string& CurrentName() const { return currentName_; }

    // As a double click on the entry's cell (nothing for an index outside
    // the list, or while inactive).
    void OpenEntry(int index);

    // The grid's events.
    void GridClick(QObject* sender);
    void GridDblClick(QObject* sender);
    void GridDrawCell(QObject* sender, int col, int row, const gui::TRect& rect, gui::TGridDrawState state);

    // Places where thumbnails kept on this disk could be managed; each does
    // nothing (the two that count return 0).
    int FilesDeleted();
    void SetDataFolder(const std::string& folder);
    void CameraShown();
    void PageChanged();
    int Printed();

    // The prepared icons 1..6 (cells show icon 1).
    const QImage& Icon(int n) const { return icons_.at(static_cast<size_t>(n - 1)); }

    // Clicks select entries only while set (the main window sets it when it
    // is first shown).
    bool Active = false;
    // Set by "Delete Selected Files..." (nothing reads it).
    bool Stop = false;
    gui::TNotifyEvent OnSelect; // the selected entry changed
    gui::TNotifyEvent OnOpen;   // a double click

private:
    int indexOfCursor() const;
    void moveCursorTo(int index);

    gui::TDrawGrid& grid_;
    std::array<QImage, 6> icons_;
    std::vector<std::string> files_;
    std::string currentName_;
    int currentIndex_ = 0;
};

} // namespace orv
