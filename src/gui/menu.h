// Menus with the GUI library's rules: choosing an item never changes its
// check mark by itself (handlers set Checked); "&" marks the accelerator and
// "&&" is a literal "&"; shortcuts of items in hidden menus still work once
// the menu is given to a form.
#pragma once

#include "gui/events.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace orv::gui {

class TMenuItem {
public:
    explicit TMenuItem(const std::string& caption = "", TNotifyEvent onClick = {});
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Appends a child item (the item becomes a submenu) and returns it.
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {});
    TMenuItem* AddSeparator();
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetShortCut(const QKeySequence& key);
    bool IsSeparator() const { return separator_; }

    // As if the user chose the item (nothing when it is disabled).
    void Click();

    // The member name, also the action's Qt object name (scripts find the
    // item by it).
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);

    TNotifyEvent OnClick;

    QAction* Action() const { return action_; }
    QMenu* Menu(); // the submenu (made on first use)
    // Every action of this item and its descendants.
    void CollectActions(std::vector<QAction*>& out) const;

private:
    void triggered();

    std::string caption_;
    std::string name_;
    bool checked_ = false;
    bool separator_ = false;
    QAction* action_;
    std::unique_ptr<QMenu> menu_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

// Gives a menu item its member name; returns the item.
inline TMenuItem* Named(TMenuItem* item, const char* name)
{
    item->SetName(name);
    return item;
}

// The bar of a form: its items are the top-level menus.
class TMainMenu {
public:
    TMainMenu();
    ~TMainMenu();
    TMenuItem* Add(const std::string& caption) { return root_.Add(caption); }
    TMenuItem& Items() { return root_; }
    // The bar widget for a form (made once).
    QMenuBar* MenuBar(QWidget* parent);
    std::vector<QAction*> AllActions() const;

private:
    TMenuItem root_;
    QPointer<QMenuBar> bar_;
};

// A menu that pops up at a screen point.
class TPopupMenu {
public:
    TPopupMenu() = default;
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {}) { return root_.Add(caption, std::move(onClick)); }
    TMenuItem* AddSeparator() { return root_.AddSeparator(); }
    TMenuItem& Items() { return root_; }
    // Shows the menu at the screen point and returns at once.
    void Popup(int x, int y);
    QMenu* Menu() { return root_.Menu(); }

    TNotifyEvent OnPopup;

private:
    TMenuItem root_;
};

} // namespace orv::gui
