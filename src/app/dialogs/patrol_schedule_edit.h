// The form Tpatrol_schedule_edit: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tpatrol_schedule_edit : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("patrol_schedule_edit");
    }
};

} // namespace orv
