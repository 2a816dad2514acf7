/*
 * Adapts QComboBox to the library's behaviour. OnChange fires only when the user picks from the
 * list, types in an editable box, or code calls Pick, never for changes made by the setters. Each
 * setter holds a Silence, which raises the silent_ counter for its duration and makes the signal
 * handlers do nothing. Because the counter nests, calls within calls, such as SetItems calling
 * Clear and AddItem, stay silent. Text passes through the Windows-1252 conversions.
 */
#include "gui/combo_box.h"

#include "gui/canvas.h"

#include <QLineEdit>

namespace orv::gui {

namespace {
// Counts a change made by code, so that the signals it raises stay silent.
struct Silence {
    explicit Silence(int& depth) : depth_(depth) { ++depth_; }
    ~Silence() { --depth_; }
    int& depth_;
};
} // namespace

TComboBox::TComboBox(QWidget* parent, TComboBoxStyle style) : QComboBox(parent), style_(style)
{
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    SetStyle(style);
    // activated comes only from a user's choice in the list.
    QObject::connect(this, &QComboBox::activated, [this](int) {
        if (!silent_)
            Fire(OnChange, this);
    });
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    Silence quiet(silent_);
    // The current index is saved and restored so that switching style keeps the selection.
    const int index = currentIndex();
    style_ = style;
    setEditable(style == TComboBoxStyle::csDropDown);
    if (isEditable())
        setCompleter(nullptr);
    QLineEdit* edit = lineEdit();
    if (edit && edit != watchedEdit_) { // Qt makes a new edit each time the box becomes editable
        watchedEdit_ = edit;
        QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString&) {
            if (!silent_)
                Fire(OnChange, this);
        });
    }
    setCurrentIndex(index);
}

void TComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (QLineEdit* edit = lineEdit())
        edit->selectAll();
}

void TComboBox::AddItem(const std::string& text)
{
    Silence quiet(silent_);
    const QString keep = isEditable() ? currentText() : QString();
    const bool wasEmpty = count() == 0;
    addItem(ToQString(text));
    if (wasEmpty) { // Qt picks the first item added; the library does not
        setCurrentIndex(-1);
        // Restores the text that was typed before the first item arrived.
        if (isEditable())
            setEditText(keep);
    }
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    Clear();
    for (const std::string& item : items)
        AddItem(item);
}

void TComboBox::Clear()
{
    Silence quiet(silent_);
    clear();
}

std::string TComboBox::Item(int index) const { return FromQString(itemText(index)); }

void TComboBox::SetItemIndex(int index)
{
    Silence quiet(silent_);
    // An out-of-range index clears the selection, and an editable box also clears its text.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (isEditable() && currentIndex() < 0)
        setEditText(QString());
}

std::string TComboBox::Text() const { return FromQString(currentText()); }

void TComboBox::SetText(const std::string& text)
{
    Silence quiet(silent_);
    if (isEditable()) {
        setEditText(ToQString(text));
        return;
    }
    // MatchFixedString compares without regard to case.
    setCurrentIndex(findText(ToQString(text), Qt::MatchFixedString)); // -1 when absent
}

void TComboBox::Pick(int index)
{
    // A disabled box or an out-of-range index is ignored, with no event.
    if (!isEnabled() || index < 0 || index >= count())
        return;
    {
        Silence quiet(silent_);
        setCurrentIndex(index);
    }
    // Raised after the silenced block ends, so OnChange fires once for the pick.
    Fire(OnChange, this);
}

} // namespace orv::gui
