// Layout after a resize (a short timer gathers the resize events), the
// thumbnail size, and the rotation of the 2 x 2 page.
#include "app/dialogs/selthumbsize.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "app/picture_geometry.h"

namespace orv {

using namespace gui;

// This only arms the timer; the layout work itself runs in resizetimerTimer once the timer fires
// after the resize events.
void Torvmain::FormResize(QObject*) { resizetimer.SetEnabled(true); }

void Torvmain::resizetimerTimer()
{
    // Disabled first, so each arming of the timer yields one layout pass.
    resizetimer.SetEnabled(false);
    if (manager_)
        manager_->ForgetPlaces(); // the cells and the picture are drawn at new sizes
    // The panel leaves the pictures room (a stored width may be anything),
    // and stays at least 30 wide.
    const int panel = std::min(Docking().Extent(pagecontrol1), Docking().MaxExtent(pagecontrol1, 30));
    // Example: if MaxExtent allows only 20, panel is 20 and the extent set is 30.
    Docking().SetExtent(pagecontrol1, std::max(30, panel));
    if (pageActive(RecordingsSheet)) {
        if (diskThumbs_)
            diskThumbs_->LayoutGrid();
    } else if (pageActive(SinglePictureSheet)) {
        if (currentPicture_ && !currentPicture_->Empty())
            RedisplayCurrentPicture();
    } else if (pageActive(QuadSheet)) {
        // Two cells fit in each row and column, with 5 pixels spare per cell and never less than
        // 1: a grid 300 wide gives columns 145 wide.
        DrawGrid13->SetDefaultColWidth(std::max(1, DrawGrid13->width() / 2 - 5));
        DrawGrid13->SetDefaultRowHeight(std::max(1, DrawGrid13->height() / 2 - 5));
    }
    // Without a manager no camera is shown, and the column count is computed for zero cameras.
    const int shown = manager_ ? manager_->GetShownCount() : 0;
    DrawGrid11->SetColCount(ThumbnailColumns(DrawGrid11->width(), DrawGrid11->height(), DrawGrid11->DefaultColWidth(),
                                             DrawGrid11->DefaultRowHeight(), shown));
    UpdateGridRowCount();
    DrawGrid11->Repaint();
    DrawGrid13->Repaint();
}

void Torvmain::rotatecheckboxClick(QObject*)
{
    if (rotatecheckbox->Checked()) {
        // The spin value is in seconds, so a value of 5 gives an interval of 5000 ms.
        autorotatetimer.SetInterval(static_cast<uint32_t>(rotatespin->Value()) * 1000);
        autorotatetimer.SetEnabled(true);
    } else {
        autorotatetimer.SetEnabled(false);
    }
}

void Torvmain::autorotatetimerTimer()
{
    const int count = manager_ ? manager_->GetCount() : 0;
    // A camera takes part in the rotation only when the manager has it and its Control() is
    // non-zero.
    quadCameras_ = RotateQuadCells(quadCameras_, count, [this](int number) {
        tremotewebcam* camera = manager_->GetCamera(number);
        return camera && camera->Control() != 0;
    });
    DrawGrid13->Repaint();
    // The interval is read again on every tick, so a changed spin value takes effect from the next
    // rotation without the box being ticked again.
    autorotatetimer.SetInterval(static_cast<uint32_t>(rotatespin->Value()) * 1000);
}

void Torvmain::SelectThumbnailSize1Click(QObject*)
{
    ConfirmActionPassword();
    const QImage picture = currentPicture_ ? currentPicture_->Bitmap() : QImage();
    tremotewebcam* camera = shownCamera(currentCamera_);
    const std::string name = camera ? camera->Record().Name() : std::string();
    int width = 0, height = 0;
    // The width and height are used only when the dialog is accepted; a cancel returns with the
    // grid unchanged.
    if (!FormRegistry::Instance().Get<Tselthumbsize>().Execute(picture, name, width, height))
        return;
    DrawGrid11->SetDefaultColWidth(width);
    DrawGrid11->SetDefaultRowHeight(height);
    // Arming the resize timer makes it recompute the column count for the new cell size.
    resizetimer.SetEnabled(true);
    DISKMAN.SetCellWidth(width);
    DISKMAN.SetCellHeight(height);
    writeSettingsNow(kDiskManRecord);
}

} // namespace orv
