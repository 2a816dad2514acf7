// The form Tcreatedirdlg: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tcreatedirdlg : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("createdirdlg");
        SetCaption("Create Subfolder");
    }
};

} // namespace orv
