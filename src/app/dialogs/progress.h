// The progress box of long exports (frames of a recording to JPEG files or
// to a movie): a centred label, a bar from 0 to 100 and a "Cancel" button.
// It stays on top and is shown beside the window that exports, not modally;
// the exporting loop reads Cancelled between its steps.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"

namespace orv {

class Tprogress : public gui::TForm {
public:
    void BuildForm() override;

    // Sets the caption, empties the label, puts the bar at 0, clears the
    // cancel flag and the cancel notification (the start of an export).
    void Reset(const std::string& caption);

    void CancelBtnClick(QObject* sender);

    // Set by "Cancel" (and by closing the box), cleared by Reset.
    bool Cancelled = false;
    // Told at once when Cancelled is set (an export ends a wait with it).
    gui::TNotifyEvent OnCancel;

    gui::TLabel* Label1 = nullptr;
    gui::TProgressBar* ProgressBar1 = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
