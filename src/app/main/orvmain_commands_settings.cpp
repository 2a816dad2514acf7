// Commands on the program's settings and files: Preferences and the
// captions (the Preferences dialog), the list of ignored cameras
// (ignore.cam), the frames-per-second figure, the main panel, the error log,
// and the end of the program.
#include "app/dialogs/preferences.h"
#include "app/dialogs/showtextfile.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "platform/files/file_error.h"
#include "platform/files/join_path.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/messages/messages.h"

#include <filesystem>

namespace orv {

using namespace gui;

namespace {
constexpr const char* kIgnoreFile = "ignore.cam";
constexpr const char* kErrorLogFile = "errors.txt";

// Deletes a file; one that is not there is no error, one that stays is.
void DeleteFileIfThere(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw FileError("Cannot delete \"" + path + "\": " + ec.message());
}
} // namespace

void Torvmain::writeSettingsNow(unsigned records)
{
    if (!regconfig_)
        return; // the window has closed its store
    std::vector<std::string> unsaved;
    if (records & kConfigRecord)
        tryWrite([&] { regconfig_->WriteConfig(CONFIG); }, unsaved);
    if (records & kFtpSettingsRecord)
        tryWrite([&] { regconfig_->WriteFtpSettings(FTPSETTINGS); }, unsaved);
    if (records & kExtra1Record)
        tryWrite([&] { regconfig_->WriteExtra1(EXTRA1); }, unsaved);
    if (records & kDiskManRecord)
        tryWrite([&] { regconfig_->WriteDiskMan(DISKMAN); }, unsaved);
    reportUnsavedSettings(unsaved);
}

void Torvmain::replaceManager()
{
    // The old manager goes through its own deleter: freed at once when idle,
    // else once the command that still waits on it has unwound.
    if (manager_)
        manager_->DeactivateAll();
    manager_.reset();
    manager_ = newCameraManager();
    UpdateGridRowCount();
    DrawGrid11->Repaint();
}

void Torvmain::runPreferences(int page, bool mayReplaceManager)
{
    DISKMAN.SetTouchedFlag(true);
    const std::string hostBefore = CONFIG.HostAddress();
    const bool ok =
        FormRegistry::Instance().Get<TPreferences>().Execute(CONFIG, EXTRA1, DISKMAN, page, &CaptionSettings);
    // Opening the dialog may have changed EXTRA1 too, whatever the answer.
    writeSettingsNow(ok ? kConfigRecord | kExtra1Record | kDiskManRecord : kExtra1Record);
    UpdateCameraStatus();
    showCameraPicture(currentCamera_);
    if (mayReplaceManager && CONFIG.HostAddress() != hostBefore)
        replaceManager();
}

void Torvmain::Preferences1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    if (connected_) {
        ShowMessage(LoadResString(msg::DisconnectBeforeChangingSettings));
        return;
    }
    runPreferences(TPreferences::RemoteHostDetailsPage, true);
}

void Torvmain::Captions1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    runPreferences(TPreferences::CaptionsPage, false);
}

void Torvmain::IgnoreCurrentCamera1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    tremotewebcam* camera = manager_ && manager_->GetCount() > 0 ? currentCamera() : nullptr;
    if (!camera) {
        ShowMessage(LoadResString(msg::NoCurrentCamera));
        return;
    }
    const std::string path = JoinPath(programFolder_, kIgnoreFile);
    WriteIgnoreList(path, WithIgnoredName(ReadIgnoreListForChange(path), camera->Record().Name()));
    ShowMessage(LoadResString(msg::CameraWillBeIgnored));
}

void Torvmain::ShowAllIgnoredCameras1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    DeleteFileIfThere(JoinPath(programFolder_, kIgnoreFile));
    ShowMessage(LoadResString(msg::AllCamerasShownNextTime));
}

void Torvmain::OverallFramesPerSecOFPS1Click(QObject*)
{
    beginCommand();
    const bool checked = !OverallFramesPerSecOFPS1->Checked();
    OverallFramesPerSecOFPS1->SetChecked(checked);
    CONFIG.SetOverallFpsChecked(checked);
}

void Torvmain::ShowMainPanel1Click(QObject*)
{
    beginCommand();
    const bool checked = !ShowMainPanel1->Checked();
    ShowMainPanel1->SetChecked(checked);
    MainPanel->setVisible(checked);
    resizetimer.SetEnabled(true);
}

void Torvmain::Viewerrorlog1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    FormRegistry::Instance().Get<Tshowtextfile>().Execute(JoinPath(programFolder_, kErrorLogFile),
                                                          LoadResString(msg::ErrorLogTitle));
}

void Torvmain::Deleteerrorlog1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    DeleteFileIfThere(JoinPath(programFolder_, kErrorLogFile));
}

void Torvmain::Exit1Click(QObject*) { ExitProgram(); }

void Torvmain::ExitProgram() { close(); }

} // namespace orv
