// The form Tschedule_edit: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tschedule_edit : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("schedule_edit");
    }
};

} // namespace orv
