// The form Talarm_schedule: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Talarm_schedule : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("alarm_schedule");
    }
};

} // namespace orv
