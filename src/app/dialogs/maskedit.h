// The form Tmaskedit: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tmaskedit : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("maskedit");
    }
};

} // namespace orv
