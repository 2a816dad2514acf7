// A page control whose OnChange runs only when the user changes the page:
// setting the active page from code is silent, as in the GUI library.
#pragma once

#include "gui/events.h"

#include <QTabWidget>
#include <string>

namespace orv::gui {

class TTabSheet : public QWidget {
public:
    TTabSheet(const std::string& caption) : caption_(caption) {}
    const std::string& Caption() const { return caption_; }
    std::string Name;

private:
    std::string caption_;
};

class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent);

    // Appends a page (owned by the control).
    TTabSheet* AddPage(const std::string& caption);
    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;

    TTabSheet* ActivePage() const;
    int ActivePageIndex() const { return currentIndex(); }
    // From code: no OnChange.
    void SetActivePage(TTabSheet* page);
    void SetActivePageIndex(int index);
    // A hidden page keeps its controls but shows no tab.
    bool TabVisible(const TTabSheet* page) const;
    void SetTabVisible(TTabSheet* page, bool visible);

    TNotifyEvent OnChange;

private:
    bool byCode_ = false;
};

} // namespace orv::gui
