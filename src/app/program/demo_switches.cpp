#include "app/program/demo_switches.h"

#include "app/program/outside_close.h"
#include "gui/services.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {

bool UnattendedRun()
{
    const char* quitAfter = std::getenv("ORVRC_QUIT_AFTER_MS");
    return quitAfter && *quitAfter;
}

gui::GuiServices UnattendedAnswers()
{
    gui::GuiServices s;
    s.messageBox = [](const gui::MessageRequest& box) {
        std::fprintf(stderr, "orvrc: box: %s\n", box.text.c_str());
        return gui::DefaultButtonOf(box.buttons);
    };
    // Nobody is there to pick (a steps file's "file" step comes first).
    s.openFile = [](const gui::FileDialogRequest&, std::string&) { return false; };
    s.saveFile = [](const gui::FileDialogRequest&, std::string&) { return false; };
    s.selectFolder = [](const std::string&, std::string&) { return false; };
    s.chooseFont = [](gui::TFont&) { return false; };
    s.chooseColor = [](gui::TColor&) { return false; };
    return s;
}

void ArmDemoSwitches(gui::TForm& mainWindow)
{
    const char* quitAfter = std::getenv("ORVRC_QUIT_AFTER_MS");
    if (!quitAfter || !*quitAfter)
        return;
    const int ms = std::max(0, std::atoi(quitAfter));
    const char* shot = std::getenv("ORVRC_SCREENSHOT");
    const std::string file = shot ? shot : "";
    QPointer<gui::TForm> window = &mainWindow;
    QTimer::singleShot(ms, &mainWindow, [window, file] {
        if (!window)
            return;
        if (!file.empty()) {
            if (window->grab().save(QString::fromStdString(file), "PNG"))
                std::fprintf(stderr, "orvrc: screenshot written to %s\n", file.c_str());
            else
                std::fprintf(stderr, "orvrc: cannot write the screenshot %s\n", file.c_str());
        }
        CloseMainWindowFromOutside(*window, OutsideClose::QuitTimer);
    });
}

} // namespace orv
