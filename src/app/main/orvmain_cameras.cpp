// Switching cameras: the current camera (single picture, status line, image
// enhancer values), the selected mark, clicks on the two grids, and dragging
// a thumbnail onto a 2 x 2 cell.
#include "app/main/button_images.h"
#include "app/main/orvmain.h"
#include "remote/captions/escape_ampersands.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

namespace {
// The text goes through QString because EscapeAmpersands works on QString.
std::string Escaped(const std::string& text)
{
    return FromQString(EscapeAmpersands(ToQString(text)));
}
} // namespace

// Does nothing unless the current camera is one that shownCamera finds. Only modes 255, 254 and 0
// of a running camera have a status text; any other mode leaves the label empty.
void Torvmain::UpdateCameraStatus()
{
    tremotewebcam* camera = shownCamera(currentCamera_);
    if (!camera)
        return;
    const CameraRecord& record = camera->Record();
    // Names are shown as written ("&" is no accelerator here).
    CameraNameLabel->SetCaption(Escaped(record.Name()));
    std::string status;
    if (!camera->Running())
        status = LoadResString(msg::Stopped);
    else if (camera->MonitorMode() == 255)
        status = LoadResString(msg::Monitoring);
    else if (camera->MonitorMode() == 254)
        status = LoadResString(record.MaskSet() ? msg::MotionDetectionWithMask : msg::MotionDetection);
    else if (camera->MonitorMode() == 0)
        status = LoadResString(msg::Recording);
    CameraStatusLabel->SetCaption(status);

    // At most one of the three mode buttons is down, and only while running; stop is down exactly
    // when the camera is not running.
    const bool running = camera->Running() != 0;
    monbtn->SetDown(running && camera->MonitorMode() == 255);
    motionbtn->SetDown(running && camera->MonitorMode() == 254);
    recordbtn->SetDown(running && camera->MonitorMode() == 0);
    stopbtn->SetDown(!running);
    moncambtn->SetDown(camera->Active());
    // A zero Control() disables the five mode buttons; the patrol button is handled on its own
    // below.
    const bool hostEnabled = camera->Control() != 0;
    for (TToolButton* b : {stopbtn, monbtn, moncambtn, motionbtn, recordbtn})
        b->setEnabled(hostEnabled);

    // For type field 3 the patrol button is left as it was: ShowCurrentCamera disables it just
    // before calling here.
    if (record.TypeField() != 3) {
        // A camera type that is not loaded gives no patrol.
        const int type = manager_->FindCameraType(record.TypeName());
        // FindCameraType's negative result is tested before At is called, so an unknown type gives
        // no patrol.
        const bool patrol = type >= 0 && manager_->CameraTypes().At(static_cast<size_t>(type)).PresetCount() != 0;
        patrolbtn->setEnabled(patrol);
        patrolbtn->SetImageIndex(patrol ? ButtonImage::PatrolOn : ButtonImage::PatrolOff);
        patrolbtn->SetDown(patrol && camera->Patrol() != 0);
    }

    const std::string own = record.StatusText();
    // The record's own status text wins; only when it is empty is the picture URL shown.
    CentreLabel->SetCaption(!own.empty() ? own : Escaped(camera->GetPictureUrl()));
    StatusPanel->repaint();
    ToolBar2->repaint();
}

void Torvmain::ShowCurrentCamera(int32_t number)
{
    // Showing the camera already shown returns at once, which SelectCamera relies on when it calls
    // this after the mouse handlers already have.
    if (number == currentCamera_)
        return;
    const int32_t count = manager_ ? manager_->GetCount() : 0;
    // A current number beyond the camera count is reset to 1, e.g. 5 with 3 cameras, before the
    // old camera is looked up.
    if (currentCamera_ > count)
        currentCamera_ = 1;
    tremotewebcam* camera = shownCamera(number);
    if (!camera)
        return;

    // The enhancer values edited while the old camera was shown are written back to its record,
    // but only when they differ from it.
    if (tremotewebcam* old = shownCamera(currentCamera_)) {
        InvalidateCameraCell(currentCamera_);
        CameraRecord& r = old->Record();
        if (r.EnhancerValue1() != enhancerValue1_ || r.EnhancerValue2() != enhancerValue2_ ||
            r.EnhancerOn() != enhancerOn_)
            r.SetEnhancer(enhancerValue1_, enhancerValue2_, enhancerOn_);
    }

    currentCamera_ = number;
    const CameraRecord& record = camera->Record();
    // A stored 0 means unset and becomes 5: record values 0 and 8 give 5 and 8.
    enhancerValue1_ = record.EnhancerValue1() == 0 ? 5 : record.EnhancerValue1();
    enhancerValue2_ = record.EnhancerValue2() == 0 ? 5 : record.EnhancerValue2();
    enhancerOn_ = record.EnhancerOn();
    enhancebtn->SetDown(enhancerOn_ != 0);

    InvalidateCameraCell(number);
    camera->SetEventFlag(0);
    if (cambar_)
        cambar_->CameraShown(number);

    if (diskThumbs_) { // the recordings of this camera
        diskThumbs_->SetDataFolder(dataFolder_);
        diskThumbs_->CameraShown();
    }
    // The patrol button is reset first; UpdateCameraStatus may enable it again.
    patrolbtn->setEnabled(false);
    patrolbtn->SetImageIndex(ButtonImage::PatrolOff);
    UpdateCameraStatus();

    showCameraPicture(number);

    // At least one column avoids a division by zero: shown index 7 with 3 columns selects column
    // 1, row 2.
    const int columns = std::max(1, DrawGrid11->ColCount());
    DrawGrid11->SetSelectionSilently(camera->ShownIndex() % columns, camera->ShownIndex() / columns);
    DrawGrid11->Update();
}

void Torvmain::SelectCamera(int32_t number)
{
    tremotewebcam* camera = shownCamera(number);
    if (!camera)
        return;
    camera->SetEventFlag(0);
    // Selecting a camera leaves the recordings page for its single picture.
    if (pageActive(RecordingsSheet))
        PageControl2->SetActivePage(SinglePictureSheet);
    // Exactly one camera ends up marked, and only cells whose mark changed are invalidated.
    for (int32_t n = 1; n <= manager_->GetCount(); ++n) {
        tremotewebcam* c = manager_->GetCamera(n);
        const uint8_t mark = n == number ? 1 : 0;
        if (c && c->Selected() != mark) {
            c->SetSelected(mark);
            InvalidateCameraCell(n);
        }
    }
    ShowCurrentCamera(number);
    showCameraInPanels(*camera);
    // Called here as well, because ShowCurrentCamera returns early for the camera already current.
    UpdateCameraStatus();
    DrawGrid11->Update();
}

void Torvmain::DrawGrid11MouseDown(QObject*, TMouseButton button, TShiftState, int x, int y)
{
    int col, row;
    DrawGrid11->MouseToCell(x, y, col, row);
    if (col < 0 || !manager_)
        return;
    // The cell's position among the shown cameras: row 2, column 1 with 3 columns gives 7;
    // positions past the shown count are empty cells.
    const int position = row * DrawGrid11->ColCount() + col;
    if (position >= manager_->GetShownCount())
        return;
    const int32_t number = manager_->GetCameraNumber(position);
    if (!shownCamera(number))
        return;
    // Recorded before the right-click test, so a popup also sets previousCamera_ though the
    // current camera stays.
    previousCamera_ = currentCamera_;
    if (button == TMouseButton::mbRight) {
        ThumbnailPopup.Popup(DrawGrid11->viewport()->mapToGlobal(QPoint(x, y)).x(),
                             DrawGrid11->viewport()->mapToGlobal(QPoint(x, y)).y());
        return;
    }
    // With Shift or Ctrl held the click does not switch cameras, yet a drag still starts.
    if (!(lastShiftState_ & (ssShift | ssCtrl))) {
        ShowCurrentCamera(number);
        SelectCamera(number);
    }
    DrawGrid11->BeginDrag(false);
}

void Torvmain::DrawGrid11StartDrag(QObject*, std::unique_ptr<TDragObject>& object)
{
    // The drag carries currentCamera_, which the mouse-down has just set to the clicked camera
    // unless Shift or Ctrl was held.
    object = std::make_unique<tdraggedwebcam>(currentCamera_);
}

void Torvmain::DrawGrid13MouseDown(QObject*, TMouseButton, TShiftState, int x, int y)
{
    int col, row;
    DrawGrid13->MouseToCell(x, y, col, row);
    if (col < 0 || !manager_)
        return;
    // Row 1, column 0 gives cell 2; anything outside 0 to 3 is ignored.
    const int cell = row * 2 + col;
    if (cell < 0 || cell > 3)
        return;
    const int32_t number = quadCameras_[static_cast<size_t>(cell)];
    // An empty cell holds 0, which fails the range test.
    if (number < 1 || number > manager_->GetCount())
        return;
    previousCamera_ = currentCamera_;
    ShowCurrentCamera(number);
    SelectCamera(number);
    DrawGrid11->Repaint();
    DrawGrid13->Repaint();
}

void Torvmain::DrawGrid13DragOver(QObject*, TDragObject* source, int, int, bool& accept)
{
    accept = dynamic_cast<tdraggedwebcam*>(source) != nullptr;
}

void Torvmain::DrawGrid13DragDrop(QObject*, TDragObject* source, int x, int y)
{
    if (!dynamic_cast<tdraggedwebcam*>(source))
        return;
    int col, row;
    DrawGrid13->MouseToCell(x, y, col, row);
    if (col < 0)
        return;
    const int cell = row * 2 + col;
    if (cell < 0 || cell > 3)
        return;
    // The drop stores currentCamera_, the same number the drag object was made with.
    quadCameras_[static_cast<size_t>(cell)] = currentCamera_;
    DrawGrid13->InvalidateCell(col, row);
    DrawGrid13->Update();
}

void Torvmain::FormKeyDown(QObject*, int& key, TShiftState shift)
{
    // Only the Shift, Alt and Ctrl bits are kept.
    lastShiftState_ = shift & (ssShift | ssAlt | ssCtrl);
    // A modifier's own press may report the state from before it.
    if (key == Qt::Key_Shift)
        lastShiftState_ |= ssShift;
    else if (key == Qt::Key_Control)
        lastShiftState_ |= ssCtrl;
    else if (key == Qt::Key_Alt)
        lastShiftState_ |= ssAlt;
}

void Torvmain::FormKeyUp(QObject*, int& key, TShiftState shift)
{
    lastShiftState_ = shift & (ssShift | ssAlt | ssCtrl);
    // The key let go is no longer held, whatever the event reports.
    if (key == Qt::Key_Shift)
        lastShiftState_ &= ~ssShift;
    else if (key == Qt::Key_Control)
        lastShiftState_ &= ~ssCtrl;
    else if (key == Qt::Key_Alt)
        lastShiftState_ &= ~ssAlt;
}

} // namespace orv
