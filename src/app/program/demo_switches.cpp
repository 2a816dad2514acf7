/*
 * Arms the unattended-run switches read from environment variables. The first is a one-shot quit
 * timer that can screenshot the main window and an open MJPEG player before closing both. The
 * second is a 100 ms poll that opens a numbered recording once a camera is current on a connected
 * host. UnattendedRun is the one test for an unattended run, and UnattendedAnswers supplies GUI
 * services that answer dialogs without a user.
 */
#include "app/program/demo_switches.h"

#include "app/dialogs/mjpegplayer.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "app/program/outside_close.h"
#include "gui/services.h"
#include "platform/files/path_text.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {

namespace {

void WriteScreenshot(QWidget& window, const std::string& file)
{
    // The grab is the window's rendered contents, saved as PNG whatever the file's extension.
    if (window.grab().save(PathToQString(file), "PNG"))
        std::fprintf(stderr, "orvrc: screenshot written to %s\n", file.c_str());
    else
        std::fprintf(stderr, "orvrc: cannot write the screenshot %s\n", file.c_str());
}

void ArmQuitTimer(Torvmain& mainWindow)
{
    const char* quitAfter = std::getenv("ORVRC_QUIT_AFTER_MS");
    if (!quitAfter || !*quitAfter)
        return;
    // atoi gives 0 for text that is not a number, and negative values are clamped to 0, so such
    // values quit as soon as the event loop runs.
    const int ms = std::max(0, std::atoi(quitAfter));
    const char* shot = std::getenv("ORVRC_SCREENSHOT");
    const std::string file = shot ? shot : "";
    QPointer<Torvmain> window = &mainWindow;
    QTimer::singleShot(ms, &mainWindow, [window, file] {
        if (!window)
            return;
        Tmjpegplayer* player = FormRegistry::Instance().Find<Tmjpegplayer>();
        // A player form that exists but is not open counts as absent, so it is neither captured
        // nor closed.
        if (player && !player->IsOpen())
            player = nullptr;
        if (!file.empty()) {
            WriteScreenshot(*window, file);
            if (player)
                WriteScreenshot(*player, PlayerScreenshotName(file));
        }
        if (player)
            player->CloseFromOutside();
        CloseMainWindowFromOutside(*window, OutsideClose::QuitTimer);
    });
}

void ArmOpenRecording(Torvmain& mainWindow)
{
    const char* value = std::getenv("ORVRC_OPEN_RECORDING");
    if (!value || !*value)
        return;
    // atoi turns text such as "abc" or "0" into 0, which the check below rejects, while "3x" is
    // read as 3.
    const int n = std::atoi(value);
    if (n < 1) {
        std::fprintf(stderr, "orvrc: ORVRC_OPEN_RECORDING=%s is not a number from 1\n", value);
        return;
    }
    // Looks every tenth of a second until a camera is current on a connected
    // host, then acts once.
    auto* wait = new QTimer(&mainWindow);
    wait->setInterval(100);
    // The window is captured as a raw pointer; the timer is its child and the connection's context
    // is the window, so the handler cannot run after the window is gone.
    QObject::connect(wait, &QTimer::timeout, &mainWindow, [window = &mainWindow, wait, n] {
        if (!window->Connected() || window->CurrentCamera() < 1)
            return;
        wait->stop();
        wait->deleteLater(); // once this handler (and the player it opens) returns
        window->ShowRecordingsPage();
        tdiskthumbmanager* browser = window->RecordingsBrowser();
        const size_t count = browser ? browser->Files().size() : 0;
        // n counts from 1 against the browser's file list, and a missing browser counts as zero
        // recordings; the poll has already stopped, so nothing is retried.
        if (static_cast<size_t>(n) > count) {
            std::fprintf(stderr, "orvrc: ORVRC_OPEN_RECORDING=%d: the camera has %zu recordings\n", n, count);
            return;
        }
        browser->OpenEntry(n - 1);
    });
    wait->start();
}

} // namespace

std::string PlayerScreenshotName(const std::string& mainShot)
{
    const std::string suffix = ".png";
    // Only a lower-case ".png" ending is replaced: "a.png" gives "a-player.png", but "a.PNG" gives
    // "a.PNG-player.png".
    if (mainShot.size() >= suffix.size() && mainShot.compare(mainShot.size() - suffix.size(), suffix.size(), suffix) == 0)
        return mainShot.substr(0, mainShot.size() - suffix.size()) + "-player" + suffix;
    return mainShot + "-player.png";
}

bool UnattendedRun()
{
    const char* quitAfter = std::getenv("ORVRC_QUIT_AFTER_MS");
    // An empty value counts as not set, the same test the quit timer uses.
    return quitAfter && *quitAfter;
}

gui::GuiServices UnattendedAnswers()
{
    gui::GuiServices s;
    s.messageBox = [](const gui::MessageRequest& box) {
        std::fprintf(stderr, "orvrc: box: %s\n", box.text.c_str());
        // Each box is answered at once with its default button, and the printed text is its only
        // trace.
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

void ArmDemoSwitches(Torvmain& mainWindow)
{
    // The two switches are independent, and each returns at once when its variable is unset.
    ArmQuitTimer(mainWindow);
    ArmOpenRecording(mainWindow);
}

} // namespace orv
