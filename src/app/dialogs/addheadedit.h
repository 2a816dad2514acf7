// "Additonal HTTP Headers" (the caption's spelling is the program's own):
// free text of extra header lines, with "Clear". Created with the other
// forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <string>

namespace orv {

class Taddheadedit : public gui::TForm {
public:
    void BuildForm() override;

    // Edits the header text; true with the new text on OK.
    bool Execute(std::string& headers);

    void ClearBtnClick(QObject* sender);

    gui::TMemo* HeaderMemo = nullptr;
    gui::TButton* ClearBtn = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
