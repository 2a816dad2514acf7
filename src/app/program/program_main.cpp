#include "app/program/program_main.h"

#include "app/program/cambar_switch.h"
#include "app/program/demo_switches.h"
#include "app/dialogs/splash1.h"
#include "app/form_registry.h"
#include "app/launcher/launcher_thread.h"
#include "platform/files/long_path.h"
#include "app/main/orvmain.h"
#include "app/program/outside_close.h"
#include "app/program/run_counts.h"
#include "app/program/startup_forms.h"
#include "app/program/steps_driver.h"
#include "platform/application.h"
#include "platform/exit_hook.h"
#include "platform/files/path_text.h"
#include "platform/termination_signals.h"
#include "gui/color.h"
#include "gui/services.h"
#include "platform/ini_file.h"
#include "platform/open_file_limit.h"
#include "platform/program_folder.h"
#include "platform/files/ensure_directory.h"
#include "platform/files/join_path.h"

#include <QApplication>
#include <QDir>
#include <optional>

namespace orv {

using namespace gui;

void ReadStartupIni()
{
    const TIniFile ini(JoinPath(ProgramFolder(), "orvrc.ini"));
    (void)ini.ReadString("system", "checkdup", "true");
}

void CreateStartupForms() { CreateStartupFormsInOrder(FormRegistry::Instance()); }

int RunProgram()
{
    Application& app = Application::instance();
    app.setTitle("Orvalen Remote Control");
    ApplySystemColorPalette();
    app.setExceptionHandler([](const std::string& message) { MessageDlg(message, TMsgDlgType::mtError, mbOK); });
    SetFolderErrorReporter([](const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); });

    try {
        ReadStartupIni();
    } catch (...) {
        // orvrc.ini is optional: one that cannot be read leaves the defaults.
    }
    try {
        std::string folder = QDir::currentPath().toStdString();
        GetLongProgramPath(folder, 255);
        QDir::setCurrent(PathToQString(folder));
    } catch (...) {
        // A folder whose long form cannot be found is used as it is.
    }

    // Requests to end from outside (SIGTERM, SIGINT, SIGHUP) end the start-up
    // until the main window runs; from then on they close it.
    TerminationSignals endRequests([](int) { Application::instance().terminate(); });

    FormRegistry& forms = FormRegistry::Instance();
    CreateStartupForms();
    Torvmain& mainWindow = forms.Get<Torvmain>();
    Tsplash1& splash = forms.Get<Tsplash1>();

    splash.show();
    splash.repaint();
    Services().splashPause(1000);
    try {
        mainWindow.Init();
    } catch (const std::exception& e) {
        // The start-up cannot go on: the error is shown and the program ends.
        splash.hide();
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        forms.DestroyAll();
        return 1;
    }
    splash.hide();

    int code = 0;
    if (!app.terminated()) {
        TForm::SetMainForm(&mainWindow);
        ArmDemoSwitches(mainWindow);
        ArmCameraBarSwitch(mainWindow);
        ArmStepsDriver(mainWindow);
        endRequests.setHandler([&](int) { CloseMainWindowFromOutside(mainWindow, OutsideClose::Signal); });
        // The window system's library ends the process itself when the
        // display goes away: the close runs from the exit handlers then.
        const ExitHook displayGone([&] { CloseMainWindowFromOutside(mainWindow, OutsideClose::DisplayGone); });
        mainWindow.show();
        if (!app.terminated())
            code = QApplication::exec();
    }
    TForm::SetMainForm(nullptr);
    forms.DestroyAll();
    // A shell launch still under way finishes before the services go.
    tddestdthread::WaitForAll(2000);
    WriteRunCounts();
    return code;
}

int ProgramMain(int argc, char** argv)
{
    // Before anything opens a file: a host with many cameras needs many
    // connections (bounded by the camera manager within this limit).
    RaiseOpenFileLimit();
    QApplication qapp(argc, argv);
    // Nobody answers the dialogs of an unattended run, from the start on.
    std::optional<ScopedServices> unattended;
    if (UnattendedRun())
        unattended.emplace(UnattendedAnswers());
    return RunProgram();
}

} // namespace orv
