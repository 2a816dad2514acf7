// The form Tslistedit: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Tslistedit : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("slistedit");
        SetCaption("Edit Screensaver Webcam List");
    }
};

} // namespace orv
