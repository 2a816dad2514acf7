/*
 * Closes the main window on an outside request, with message boxes answered automatically during
 * the close.
 */
#include "app/program/outside_close.h"

#include "gui/services.h"

#include <cstdio>

namespace orv {

void CloseMainWindowFromOutside(gui::TForm& window, OutsideClose why)
{
    // Only a lost display is announced; the other reasons close without a message.
    if (why == OutsideClose::DisplayGone)
        std::fprintf(stderr, "orvrc: the display went away; closing the main window\n");
    gui::GuiServices unanswered;
    unanswered.messageBox = [](const gui::MessageRequest& box) {
        std::fprintf(stderr, "orvrc: box: %s\n", box.text.c_str());
        return gui::DefaultButtonOf(box.buttons);
    };
    // noAnswers is declared before the close so that the close runs under these services.
    const gui::ScopedServices noAnswers(unanswered);
    window.close();
}

} // namespace orv
