/*
 * Wraps QListWidget as a list of text lines: strings pass through ToQString and FromQString on the
 * way in and out, and only the widget's item click and double-click signals feed OnClick and
 * OnDblClick, so setting the index or selection from code fires neither.
 */
#include "gui/list_box.h"

#include "gui/canvas.h"

namespace orv::gui {

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    // Starts in single selection; SetMultiSelect switches between this and extended selection, and
    // MultiSelect reads the mode back.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    QObject::connect(this, &QListWidget::itemClicked, [this](QListWidgetItem*) { Fire(OnClick, this); });
    QObject::connect(this, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) { Fire(OnDblClick, this); });
}

void TListBox::AddItem(const std::string& text) { addItem(ToQString(text)); }

void TListBox::InsertItem(int index, const std::string& text) { insertItem(index, ToQString(text)); }

void TListBox::DeleteItem(int index)
{
    // An index outside the list is ignored; takeItem detaches the item from the widget, so it has
    // to be deleted here.
    if (index >= 0 && index < count())
        delete takeItem(index);
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
    // Replaces the lines rather than appending; an empty vector leaves the box empty.
    Clear();
    for (const std::string& item : items)
        AddItem(item);
}

std::vector<std::string> TListBox::Items() const
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i)
        out.push_back(Item(i));
    return out;
}

std::string TListBox::Item(int index) const
{
    const QListWidgetItem* it = item(index);
    // An index with no item gives an empty string rather than failing.
    return it ? FromQString(it->text()) : std::string();
}

void TListBox::Clear() { clear(); }

void TListBox::SetItemIndex(int index)
{
    // Any index outside the list, -1 included, clears both the selection and the current row, so
    // ItemIndex then reads -1.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    // ClearAndSelect drops the other selected lines even in multi-select, so this line becomes the
    // only one selected.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TListBox::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

int TListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

void TListBox::SelectAll() { selectAll(); }

} // namespace orv::gui
