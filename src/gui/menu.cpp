/*
 * Builds menus as a tree of TMenuItem, each owning one QAction, a submenu made on demand and its
 * child items; a child's action is added to its parent's submenu, the main menu's bar takes the
 * root's children, and a popup shows the root's submenu. A choice by the user or by Click goes
 * through triggered(), which keeps the check mark under the handlers' control before OnClick runs.
 */
#include "gui/menu.h"

#include "gui/canvas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace orv::gui {

TMenuItem::TMenuItem(const std::string& caption, TNotifyEvent onClick)
    : OnClick(std::move(onClick)), caption_(caption), separator_(caption == "-"), action_(new QAction)
{
    // A separator is a line: a text on it would be drawn as a section title.
    if (separator_)
        action_->setSeparator(true);
    else
        action_->setText(ToQString(caption));
    // The lambda holds this, so the action must not outlive the item; the destructor deletes it.
    QObject::connect(action_, &QAction::triggered, [this] { triggered(); });
}

TMenuItem::~TMenuItem()
{
    // Children are destroyed first, deleting their actions while this item's submenu still exists.
    items_.clear();
    delete action_;
    menu_.reset();
}

QMenu* TMenuItem::Menu()
{
    if (!menu_) {
        menu_ = std::make_unique<QMenu>();
        menu_->setTitle(ToQString(caption_));
        // Attaching the menu makes the action open it as a submenu; Add calls this for every
        // child.
        action_->setMenu(menu_.get());
    }
    return menu_.get();
}

TMenuItem* TMenuItem::Add(const std::string& caption, TNotifyEvent onClick)
{
    items_.push_back(std::make_unique<TMenuItem>(caption, std::move(onClick)));
    TMenuItem* item = items_.back().get();
    Menu()->addAction(item->action_);
    return item;
}

TMenuItem* TMenuItem::AddSeparator() { return Add("-"); }

void TMenuItem::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (!separator_)
        action_->setText(ToQString(caption));
    if (menu_)
        menu_->setTitle(ToQString(caption));
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    // An item becomes checkable the first time it is checked; unchecking later leaves it
    // checkable.
    if (checked && !action_->isCheckable())
        action_->setCheckable(true);
    action_->setChecked(checked);
}

bool TMenuItem::Enabled() const { return action_->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool TMenuItem::Visible() const { return action_->isVisible(); }
void TMenuItem::SetVisible(bool visible) { action_->setVisible(visible); }

void TMenuItem::SetShortCut(const QKeySequence& key)
{
    action_->setShortcut(key);
    // WindowShortcut lets the key work anywhere in the window that holds the action, not only
    // while its menu is open.
    action_->setShortcutContext(Qt::WindowShortcut);
}

void TMenuItem::SetName(const std::string& name)
{
    name_ = name;
    action_->setObjectName(ToQString(name));
}

void TMenuItem::Click()
{
    // Click on a disabled item does nothing.
    if (action_->isEnabled())
        triggered();
}

void TMenuItem::triggered()
{
    // Qt flips a checkable action before this runs: put the mark back.
    if (action_->isCheckable() && action_->isChecked() != checked_)
        action_->setChecked(checked_);
    // Handlers receive the QAction as sender, not the TMenuItem.
    Fire(OnClick, action_);
}

void TMenuItem::CollectActions(std::vector<QAction*>& out) const
{
    // Depth first: each child's action comes right before its descendants' actions; this item's
    // own action is not included.
    for (const auto& item : items_) {
        out.push_back(item->action_);
        item->CollectActions(out);
    }
}

TMainMenu::TMainMenu() = default;

TMainMenu::~TMainMenu()
{
    // Taking the actions off the bar comes before root_ deletes them; bar_ is a QPointer, so it
    // reads null if the bar was already deleted with its parent.
    if (bar_)
        bar_->clear();
}


QMenuBar* TMainMenu::MenuBar(QWidget* parent)
{
    // The bar is made once, holding only the top-level menus present at that moment; the parent
    // given on later calls is ignored.
    if (!bar_) {
        bar_ = new QMenuBar(parent);
        for (int i = 0; i < root_.Count(); ++i)
            bar_->addAction(root_.Items(i)->Action());
    }
    return bar_;
}

std::vector<QAction*> TMainMenu::AllActions() const
{
    std::vector<QAction*> out;
    root_.CollectActions(out);
    return out;
}

void TPopupMenu::Popup(int x, int y)
{
    // OnPopup runs before the menu shows, so a handler can still change items; popup returns at
    // once.
    Fire(OnPopup, root_.Action());
    root_.Menu()->popup(QPoint(x, y));
}

} // namespace orv::gui
