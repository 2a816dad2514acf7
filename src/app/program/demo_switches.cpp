#include "app/program/demo_switches.h"

#include "app/program/outside_close.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {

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
