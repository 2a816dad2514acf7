// The about box: the program's name and version, and the product's web
// address, which opens in the browser when clicked.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/scroll_box.h"

#include <string>

namespace orv {

class TAboutBox : public gui::TForm {
public:
    void BuildForm() override;

    // Shows the box modally.
    void Execute();

    void WebAddressLabelClick(QObject* sender);

    gui::TImage* ProgramIcon = nullptr;
    gui::TLabel* ProductName = nullptr;
    gui::TLabel* Version = nullptr;
    gui::TLabel* Copyright = nullptr;
    gui::TLabel* WebAddressLabel = nullptr;
    gui::TButton* OKButton = nullptr;
};

// "2005-06-20", from the version tag "Z20050620".
std::string VersionText();

} // namespace orv
