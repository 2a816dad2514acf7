// The form Twaitdownload: created at start-up with the others; its controls and
// behaviour come with the command that opens it.
#pragma once

#include "gui/form.h"

namespace orv {

class Twaitdownload : public gui::TForm {
public:
    void BuildForm() override
    {
        setObjectName("waitdownload");
        SetCaption("Downloading...");
    }
};

} // namespace orv
