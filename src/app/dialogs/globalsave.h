// "Global Save Settings": its one button fetches the motion detection
// settings (which hold nothing). Created with the other forms; no command
// opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

namespace orv {

class TGlobalsave : public gui::TForm {
public:
    void BuildForm() override;

    void MotionBtnClick(QObject* sender);

    gui::TButton* MotionBtn = nullptr;
    gui::TButton* CloseBtn = nullptr;
};

} // namespace orv
