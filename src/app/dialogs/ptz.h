// The form Tptz: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tptz : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("ptz");
    }
};

} // namespace orv
