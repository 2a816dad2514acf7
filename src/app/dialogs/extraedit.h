// The form Textraedit: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Textraedit : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("extraedit");
    }
};

} // namespace orv
