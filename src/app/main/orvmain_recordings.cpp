// The main window's part of the Recordings page: the browser on DrawGrid12
// (made by Init, shown active by the first FormShow, laid out by the resize
// timer, told the data folder when the current camera changes) and the MJPEG
// player that its double click opens.
#include "app/dialogs/mjpegplayer.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"

namespace orv {

void Torvmain::createRecordingsBrowser() { diskThumbs_ = std::make_unique<tdiskthumbmanager>(*DrawGrid12); }

void Torvmain::connectRecordingsBrowser()
{
    // A double click opens the recording; the selection needs nothing here.
    diskThumbs_->OnOpen = [this](QObject* s) { OpenRecordingInPlayer(s); };
}

void Torvmain::OpenRecordingInPlayer(QObject*)
{
    tremotewebcam* camera = currentCamera();
    if (!manager_ || !diskThumbs_ || !camera)
        return;
    const std::vector<std::string>& files = diskThumbs_->Files();
    const int index = diskThumbs_->CurrentIndex();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return;
    Tmjpegplayer& player = FormRegistry::Instance().Get<Tmjpegplayer>();
    player.SetCaptionSettings(&CaptionSettings);
    player.Open(*manager_, files, camera->Record().PlayerByte() != 0, true, 0, currentCamera_, index);
}

void Torvmain::ShowRecordingsPage()
{
    PageControl2->SetActivePage(RecordingsSheet);
    PageControl2Change(PageControl2);
}

void Torvmain::closeRecordingPlayer()
{
    if (Tmjpegplayer* player = FormRegistry::Instance().Find<Tmjpegplayer>(); player && player->IsOpen())
        player->CloseFromOutside();
}

} // namespace orv
