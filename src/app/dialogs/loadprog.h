// "Adding Webcams from List": progress of a long addition, with a "Cancel"
// that tells the owner. Created with the other forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"

namespace orv {

class Tloadprog : public gui::TForm {
public:
    void BuildForm() override;

    void CancelBtnClick(QObject* sender);

    // The owner's cancel notification (nothing when unset).
    gui::TNotifyEvent OnCancel;

    gui::TLabel* StatusLabel = nullptr;
    gui::TProgressBar* ProgressBar1 = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
