// A list box of text lines with the GUI library's rules: OnClick runs when
// the user picks a line (not when code sets the index); with MultiSelect
// the user's clicks toggle lines (and Shift extends), Selected tells each
// line apart; OnDblClick runs on a double click.
#pragma once

#include "gui/events.h"

#include <QListWidget>
#include <string>
#include <vector>

namespace orv::gui {

class TListBox : public QListWidget {
public:
    explicit TListBox(QWidget* parent);

    void AddItem(const std::string& text);
    void InsertItem(int index, const std::string& text);
    void DeleteItem(int index);
    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    std::string Item(int index) const;
    void Clear();
    int Count() const { return count(); }

    // The focused line (-1 when none); setting it selects that line alone.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    void SelectAll();

    TNotifyEvent OnClick, OnDblClick;
};

} // namespace orv::gui
