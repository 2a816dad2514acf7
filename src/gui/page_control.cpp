/*
 * Wraps QTabWidget so that currentChanged reaches OnChange only while byCode_ is false; each
 * method that changes the page from code sets byCode_ around the Qt call and clears it afterwards,
 * which leaves only the user's tab changes firing the event.
 */
#include "gui/page_control.h"

#include "gui/canvas.h"

namespace orv::gui {

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    QObject::connect(this, &QTabWidget::currentChanged, [this](int) {
        // The signal arrives during the Qt call that caused it, so the flag set around that call
        // is still in force here.
        if (!byCode_)
            Fire(OnChange, this);
    });
}

TTabSheet* TPageControl::AddPage(const std::string& caption)
{
    auto* page = new TTabSheet(caption);
    byCode_ = true; // the first page added becomes current: not a user change
    addTab(page, ToQString(caption));
    byCode_ = false;
    return page;
}

TTabSheet* TPageControl::Pages(int index) const { return static_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return static_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    const int index = indexOf(page);
    // A page that is not in this control is ignored.
    if (index >= 0)
        SetActivePageIndex(index);
}

void TPageControl::SetActivePageIndex(int index)
{
    byCode_ = true;
    setCurrentIndex(index);
    byCode_ = false;
}

bool TPageControl::TabVisible(const TTabSheet* page) const
{
    const int index = indexOf(const_cast<TTabSheet*>(page));
    // A page that is not in this control reads as hidden.
    return index >= 0 && isTabVisible(index);
}

void TPageControl::SetTabVisible(TTabSheet* page, bool visible)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    byCode_ = true; // hiding the current tab moves to another: not a user change
    setTabVisible(index, visible);
    byCode_ = false;
}

} // namespace orv::gui
