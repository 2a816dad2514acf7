// The "OK" and "Cancel" pair at the bottom right of a dialog: OK is the
// default button, Cancel answers Escape; each closes the modal run with its
// result.
#pragma once

#include "gui/controls.h"
#include "gui/services.h"

namespace orv {

// Places the pair so that Cancel ends at x = right, both at y.
inline void AddOkCancelButtons(QWidget* form, gui::TButton*& ok, gui::TButton*& cancel, int right, int y)
{
    ok = gui::Named(new gui::TButton(form, "OK"), "OKBtn");
    ok->ModalResult = gui::mrOk;
    ok->SetDefault(true);
    ok->setGeometry(right - 160, y, 75, 25);
    cancel = gui::Named(new gui::TButton(form, "Cancel"), "CancelBtn");
    cancel->ModalResult = gui::mrCancel;
    cancel->SetCancel(true);
    cancel->setGeometry(right - 75, y, 75, 25);
}

} // namespace orv
