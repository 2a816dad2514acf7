// The password prompt: the prompt is the caption, the edit box shows "*".
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <string>

namespace orv {

class Tgetpwstring : public gui::TForm {
public:
    void BuildForm() override;

    // The typed text when closed with OK, else "".
    std::string AskPassword(const std::string& prompt);

    gui::TEdit* Edit1 = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
