// The picture pages' change and the Recordings page: the list of the
// current camera's recordings on the host (request 736), shown by the
// recordings browser, and the recordings grid's menu.
#include "app/dialogs/mjpproperties.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

void Torvmain::showRecordingFiles()
{
    if (diskThumbs_)
        diskThumbs_->SetFiles(recordingFiles_);
}

std::string Torvmain::selectedRecording() const
{
    if (!diskThumbs_)
        return {};
    const std::vector<std::string>& files = diskThumbs_->Files();
    const int index = diskThumbs_->CurrentIndex();
    return index >= 0 && index < static_cast<int>(files.size()) ? files[static_cast<size_t>(index)] : std::string();
}

void Torvmain::PageControl2Change(QObject*)
{
    if (manager_)
        manager_->ForgetPlaces(); // the pages show pictures at places of their own
    if (diskThumbs_)
        diskThumbs_->PageChanged();
    if (pageActive(RecordingsSheet)) {
        RecordingsLabel->SetCaption(" Fetching Filenames");
        RecordingsLabel->repaint();
        recordingFiles_.clear();
        showRecordingFiles();
        if (tremotewebcam* camera = currentCamera())
            camera->FetchFileList(recordingFiles_);
        showRecordingFiles();
        RecordingsLabel->SetCaption(" " + std::to_string(recordingFiles_.size()) + " " + "files");
        DrawGrid12->Repaint();
        return;
    }
    if (pageActive(QuadSheet)) {
        DrawGrid13->SetDefaultColWidth(std::max(1, DrawGrid13->width() / 2 - 5));
        DrawGrid13->SetDefaultRowHeight(std::max(1, DrawGrid13->height() / 2 - 5));
    }
    resizetimer.SetEnabled(true);
}

void Torvmain::Properties1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    if (const std::string name = selectedRecording(); !name.empty())
        FormRegistry::Instance().Get<Tmjpproperties>().Execute(name);
}

void Torvmain::OpenFileinMJPEGViewer1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
    // The player opens from the recordings grid itself.
}

void Torvmain::DeleteSelectedDiskPictures1Click(QObject*)
{
    beginCommand();
    ConfirmAdminPassword();
    if (diskThumbs_)
        diskThumbs_->Stop = true;
    // The grid keeps no selection to delete.
    MessageDlg(LoadResString(msg::NoPicturesToDelete), TMsgDlgType::mtWarning, mbOK);
}

} // namespace orv
