// The form Tmjpproperties: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tmjpproperties : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("mjpproperties");
        SetCaption("File Properties");
    }
};

} // namespace orv
