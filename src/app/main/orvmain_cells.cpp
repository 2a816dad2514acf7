// The camera cells of the thumbnail grid and of the 2 x 2 page: each cell is
// composed on a bitmap of its own (frame, name, picture, selection frame,
// status light) and copied to the grid in one piece; the "Camera Offline"
// banner goes over it on the grid.
#include "app/main/orvmain.h"
#include "app/main/picture_date_time.h"
#include "app/picture_geometry.h"

namespace orv {

using namespace gui;

namespace {
// Colours are stored blue-green-red, as 0x00FFFF for yellow shows.
constexpr TColor kGreyFrame = 0x808080;
constexpr TColor kLightMonitoring = 0x00FFFF;  // yellow
constexpr TColor kLightMotion = 0xFF00FF;      // magenta
constexpr TColor kLightRecording = 0x00FF00;   // green
constexpr TColor kLightOtherMode = clWhite;    // running in a mode of its own

// A cell with no camera to show.
void FillEmptyCell(TCanvas& canvas, const TRect& rect)
{
    canvas.Brush.Color = clWindow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(rect);
}
} // namespace

// A stopped camera gets the shadow colour; the running modes use the same codes as the status
// line.
TColor Torvmain::lightColorOf(const tremotewebcam& camera) const
{
    if (!camera.Running())
        return clBtnShadow;
    switch (camera.MonitorMode()) {
    case 255: return kLightMonitoring;
    case 254: return kLightMotion;
    case 0: return kLightRecording;
    default: return kLightOtherMode;
    }
}

// A raised frame 2 pixels in and a sunken one from 4 pixels in that ends 21 pixels above the
// bottom, leaving a strip for the name: a 100 x 80 cell gets frames (2,2,98,78) and (4,4,95,59).
void Torvmain::DrawThumbnailFrame(TCanvas& canvas, const TRect& rect, TColor fill)
{
    const int w = rect.Width(), h = rect.Height();
    canvas.Brush.Color = fill;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(rect);
    canvas.Frame3D(Rect(rect.Left + 2, rect.Top + 2, rect.Left + w - 2, rect.Top + h - 2), clBtnHighlight, clBtnShadow);
    canvas.Frame3D(Rect(rect.Left + 4, rect.Top + 4, rect.Left + w - 5, rect.Top + h - 21), clBtnShadow,
                   clBtnHighlight);
}

QSize Torvmain::cellPicturePlace(const TRect& cell, bool captioned) const
{
    // The picture goes into Rect(6, 6, w - 6, h - 22) of the cell; a caption
    // is drawn on the picture's own pixels.
    if (captioned)
        return {};
    // A 100 x 80 cell asks for an 88 x 52 picture; neither side goes below 1.
    return QSize(std::max(1, cell.Width() - 12), std::max(1, cell.Height() - 28));
}

void Torvmain::DrawCameraCell(TCanvas& canvas, const TRect& rect, const QImage& thumbnail, const std::string& name,
                              TColor textColor, bool selected, bool background, TColor lightColor, bool offline)
{
    const int w = rect.Width(), h = rect.Height();
    // An empty rectangle draws nothing.
    if (w <= 0 || h <= 0)
        return;
    // Composed off-screen so the grid receives the whole cell in a single Draw.
    TBitmap cell(w, h);
    TCanvas& c = cell.Canvas();
    DrawThumbnailFrame(c, Rect(0, 0, w, h), background ? clBtnFace : kGreyFrame);

    c.Font.Name = "Arial";
    c.Font.Size = 7;
    c.Font.Style = 0;
    c.Font.Color = textColor;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.Brush.Color = background ? clBtnFace : clBtnShadow;
    c.Pen.Color = c.Brush.Color;
    // The name is clipped to the bottom strip and stops 16 pixels from the right, where the status
    // light goes.
    c.TextRect(Rect(6, h - 16, w - 16, h - 4), 6, h - 16, name);

    // With no picture the frame's fill shows through.
    if (!thumbnail.isNull())
        c.StretchDraw(Rect(6, 6, w - 6, h - 22), thumbnail);

    if (selected) {
        c.Brush.Color = clHighlight;
        // Two nested frames make a two-pixel selection border.
        c.FrameRect(Rect(1, 1, w - 2, h));
        c.FrameRect(Rect(2, 2, w - 3, h - 1));
    }

    // clNone draws no light; the 2 x 2 cells pass it.
    if (lightColor != clNone) {
        c.Brush.Color = lightColor;
        c.Pen.Color = clBlack;
        c.Pen.Width = 1;
        c.Ellipse(w - 16, h - 16, w - 8, h - 8);
    }

    canvas.Draw(rect.Left, rect.Top, cell.Image());

    // The banner goes on the grid's canvas after the copy, as a 15-pixel strip starting at the
    // cell's middle.
    if (offline && manager_) {
        const int middle = rect.Top + h / 2;
        canvas.StretchDraw(Rect(rect.Left + 5, middle, rect.Right - 5, middle + 15), manager_->CameraOfflineBanner());
    }
}

void Torvmain::DrawGrid11DrawCell(QObject*, int col, int row, const TRect& rect, TGridDrawState)
{
    TCanvas& canvas = DrawGrid11->Canvas();
    const int position = row * DrawGrid11->ColCount() + col;
    // Without a manager the number is -1; numbers outside 1 to the camera count get no camera.
    const int32_t number = manager_ ? manager_->GetCameraNumber(position) : -1;
    tremotewebcam* camera = (manager_ && number >= 1 && number <= manager_->GetCount()) ? manager_->GetCamera(number)
                                                                                         : nullptr;
    // A camera is found only when manager_ is set, so the shown-count test reads manager_ only
    // then.
    if (!camera || position >= manager_->GetShownCount()) {
        FillEmptyCell(canvas, rect);
        return;
    }
    DrawCameraCell(canvas, rect, manager_->GetThumbnail(number, cellPicturePlace(rect, false)),
                   camera->Record().Name(), clBtnText,
                   camera->Selected() != 0, camera->Record().FrameStyle() != 0, lightColorOf(*camera),
                   camera->NoNewPicture() != 0);
}

void Torvmain::DrawQuadCell(TCanvas& canvas, const TRect& rect, int32_t number)
{
    tremotewebcam* camera = (manager_ && number >= 1 && number <= manager_->GetCount()) ? manager_->GetCamera(number)
                                                                                         : nullptr;
    if (!camera) {
        FillEmptyCell(canvas, rect);
        return;
    }
    // The manager keeps every camera's last picture decoded: a repaint draws
    // that (a copy, so the caption never lands on the kept picture).
    QImage picture = manager_->GetThumbnail(number, cellPicturePlace(rect, CaptionSettings.CaptionsOn()));
    if (!picture.isNull() && CaptionSettings.CaptionsOn()) {
        const CameraRecord& record = camera->Record();
        captioner_->Draw(picture, CaptionSettings, ToQString(record.Name()),
                         ToQString(record.Address()), PictureDateTime(*camera));
    }
    DrawCameraCell(canvas, rect, picture, camera->Record().Name(), clBlack, camera->Selected() != 0,
                   camera->Record().FrameStyle() != 0, clNone, camera->NoNewPicture() != 0);
}

void Torvmain::DrawGrid13DrawCell(QObject*, int col, int row, const TRect& rect, TGridDrawState)
{
    // Nothing is drawn while the 2 x 2 page is not the active one.
    if (!pageActive(QuadSheet))
        return;
    const int cell = row * 2 + col;
    if (cell < 0 || cell > 3)
        return;
    TCanvas& canvas = DrawGrid13->Canvas();
    // Numbers below 1 mark an empty cell.
    if (quadCameras_[static_cast<size_t>(cell)] < 1) {
        FillEmptyCell(canvas, rect);
        return;
    }
    DrawQuadCell(canvas, rect, quadCameras_[static_cast<size_t>(cell)]);
}

void Torvmain::InvalidateCameraCell(int32_t number)
{
    tremotewebcam* camera = shownCamera(number);
    if (!camera)
        return;
    const int columns = std::max(1, DrawGrid11->ColCount());
    // The same shown-index arithmetic as ShowCurrentCamera's selection, so the invalidated cell is
    // the one that shows this camera.
    DrawGrid11->InvalidateCell(camera->ShownIndex() % columns, camera->ShownIndex() / columns);
}

void Torvmain::invalidateQuadCellsOf(int32_t number)
{
    // A camera placed in several cells has each of them invalidated.
    for (int cell = 0; cell < 4; ++cell)
        if (quadCameras_[static_cast<size_t>(cell)] == number)
            DrawGrid13->InvalidateCell(cell % 2, cell / 2);
}

void Torvmain::UpdateGridRowCount()
{
    // Without a manager the grid has no rows.
    DrawGrid11->SetRowCount(manager_ ? ThumbnailRows(manager_->GetShownCount(), DrawGrid11->ColCount()) : 0);
}

void Torvmain::ClearQuadCells()
{
    // All four cells go back to 0, the empty mark, and the grid is repainted at once.
    quadCameras_ = {0, 0, 0, 0};
    DrawGrid13->Repaint();
}

} // namespace orv
