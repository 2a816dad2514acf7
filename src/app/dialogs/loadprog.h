// The form Tloadprog: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tloadprog : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("loadprog");
        SetCaption("Adding Webcams from List");
    }
};

} // namespace orv
