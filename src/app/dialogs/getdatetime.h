// The form Tgetdatetime: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tgetdatetime : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("getdatetime");
    }
};

} // namespace orv
