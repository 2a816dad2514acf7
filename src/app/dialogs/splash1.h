// The splash window shown while the program starts: borderless, on top,
// centred, one picture ("splash.jpg" of the program folder when it exists,
// else a built-in one).
#pragma once

#include "gui/form.h"
#include "gui/scroll_box.h"

namespace orv {

class Tsplash1 : public gui::TForm {
public:
    void BuildForm() override;
    void FormCreate(QObject* sender);

    gui::TImage* Image1 = nullptr;
};

} // namespace orv
