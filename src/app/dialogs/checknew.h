// The new-version dialog: shown (not modal) while the main window's version
// check runs, then says whether a newer version is out; "Download Page..."
// opens the product's download page in the browser.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <functional>
#include <string>

namespace orv {

class Tchecknew : public gui::TForm {
public:
    void BuildForm() override;

    // Shows the dialog and runs the check for the build of the tag; returns
    // once the check is over (the dialog stays up). A check that fails ends
    // in the dialog's text, never in an exception.
    void Execute(const std::string& tag);

    void CloseBtnClick(QObject* sender);
    void DownloadBtnClick(QObject* sender);

    // The check to run (the main window's): true with the text of a newer
    // version; throws when it cannot tell.
    std::function<bool(std::string& text)> CheckForNewVersion;
    // The tag of the build the last Execute checked for.
    const std::string& Tag() const { return tag_; }
    // True while Execute runs the check.
    bool Checking() const { return checking_; }

    gui::TLabel* Label1 = nullptr; // what the check found
    gui::TLabel* Label2 = nullptr; // the text of the newer version
    gui::TButton* CloseBtn = nullptr;
    gui::TButton* DownloadBtn = nullptr;

private:
    std::string tag_;
    bool checking_ = false;
};

} // namespace orv
