// A combo box with the GUI library's rules:
// - Style csDropDownList picks from the list only; csDropDown also takes
//   typed text (which never becomes an item by itself);
// - OnChange runs when the user picks an item or types, never when code sets
//   the items, the index or the text;
// - Text is the edit's text (csDropDown) or the picked item's (csDropDownList);
//   typed text stays as typed (no completion swaps it for an item's
//   spelling), and the edit's text is selected whenever the box gets the
//   focus, so typing replaces it.
#pragma once

#include "gui/events.h"

#include <QComboBox>
#include <string>
#include <vector>

namespace orv::gui {

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox {
public:
    explicit TComboBox(QWidget* parent, TComboBoxStyle style = TComboBoxStyle::csDropDown);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    void AddItem(const std::string& text);
    void SetItems(const std::vector<std::string>& items);
    void Clear();
    int Count() const { return count(); }
    std::string Item(int index) const;

    // -1 when nothing is picked.
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    std::string Text() const;
    void SetText(const std::string& text);

    // As if the user picked the item (runs OnChange).
    void Pick(int index);

    TNotifyEvent OnChange;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TComboBoxStyle style_;
    int silent_ = 0; // > 0 while code changes the control
    QObject* watchedEdit_ = nullptr;
};

} // namespace orv::gui
