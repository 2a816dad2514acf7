// The single picture: each picture reply of the current camera is decoded
// and drawn at the chosen zoom, with its caption, the image enhancer, the
// "Camera Offline" banner and the two frame bevels; and the change callback
// that routes every picture reply to the panes that show its camera.
#include "app/main/orvmain.h"
#include "app/main/picture_date_time.h"
#include "app/picture_geometry.h"
#include "gui/services.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/bitmaps/auto_level.h"
#include "remote/bitmaps/fast_bitmap.h"
#include "remote/messages/messages.h"

#include <QTimer>

namespace orv {

using namespace gui;

bool Torvmain::pageActive(const TTabSheet* sheet) const { return PageControl2->ActivePage() == sheet; }

tremotewebcam* Torvmain::shownCamera(int32_t number) const
{
    if (!manager_ || number < 1 || number > manager_->GetCount())
        return nullptr;
    tremotewebcam* camera = manager_->GetCamera(number);
    return camera && camera->ShownIndex() >= 0 ? camera : nullptr;
}

bool Torvmain::picturesDrawnWhole() const
{
    // Captions, the enhancer and the 8-bit screen work on the picture's own
    // pixels: a scaled decode would change what they draw.
    return CaptionSettings.CaptionsOn() || enhancerOn_ || colorDepth_ < 9;
}

QSize Torvmain::singlePicturePlace(QSize pictureSize) const
{
    if (pictureSize.isEmpty() || picturesDrawnWhole())
        return {};
    const std::optional<QSize> size =
        DisplaySize(pictureSize, QSize(ScrollBox1->width(), ScrollBox1->height()), zoomMode_);
    return size ? *size : QSize(1, 1);
}

std::unique_ptr<CurrentPicture> Torvmain::decodeCameraPicture(const tremotewebcam& camera)
{
    if (!camera.NewPicture() || !manager_)
        return nullptr;
    // The manager's decode, at a scale that covers the place the picture is
    // drawn at; the place follows from the picture's size, which a new
    // picture may have changed: then it is asked for again.
    const int32_t number = camera.CameraNumber();
    QSize place = singlePicturePlace(manager_->PictureSize(number));
    QImage shown = manager_->GetThumbnail(number, place);
    const QSize size = manager_->PictureSize(number);
    const QSize needed = singlePicturePlace(size);
    if (!shown.isNull() && needed != place && ScaleToCover(size, needed) < ScaleToCover(size, place))
        shown = manager_->GetThumbnail(number, needed);
    if (shown.isNull())
        return nullptr; // bytes that are no picture count as no picture
    return std::make_unique<CurrentPicture>(CurrentPicture::FromDecoded(camera.Picture(), std::move(shown), size));
}

void Torvmain::reportCaptionError(const QString& message)
{
    // Captions are drawn inside paints and replies: report afterwards.
    QTimer::singleShot(0, this, [text = message.toStdString()] { MessageDlg(text, TMsgDlgType::mtError, mbOK); });
}

void Torvmain::CameraPictureChanged(const ReplyHeader& header)
{
    const ReplyHeader reply = header;
    // The camera number comes from the host: check it before any use.
    const int32_t number = reply.CameraNumber();
    tremotewebcam* camera = shownCamera(number);
    if (!camera)
        return;
    if (reply.NoNewPicture() == 0)
        ++frameCounter_;

    if (pageActive(SinglePictureSheet) && number == currentCamera_) {
        SetCurrentPicture();
        if (std::unique_ptr<CurrentPicture> picture = decodeCameraPicture(*camera))
            DisplayPicture(picture.get(), 5, camera->NoNewPicture() != 0, false);
        UpdateCameraStatus();
    }
    if (pageActive(QuadSheet))
        invalidateQuadCellsOf(number);
    InvalidateCameraCell(number);
    DrawGrid11->Update();
    DrawGrid13->Update();
}

void Torvmain::SetCurrentPicture() { currentPicture_ = std::make_unique<CurrentPicture>(); }

void Torvmain::ClearPicturePane()
{
    Image1->SetBounds(Image1->x(), Image1->y(), 0, 0);
    displayKind_ = 0;
    ScrollBox1->SetScrollPositions(0, 0);
    Bevel1->hide();
    Bevel2->hide();
}

void Torvmain::DisplayPicture(const CurrentPicture* picture, uint8_t kind, bool offline, bool force)
{
    if (!picture || picture->Empty()) {
        ClearPicturePane();
        return;
    }
    if (picture != currentPicture_.get())
        currentPicture_ = std::make_unique<CurrentPicture>(*picture);
    // A zoom, a resize or a caption may want more pixels than the decode shown so far.
    currentPicture_->Cover(singlePicturePlace(QSize(currentPicture_->Width(), currentPicture_->Height())));
    displayKind_ = kind;
    layoutPicture(*currentPicture_, kind, offline, force);
}

void Torvmain::layoutPicture(const CurrentPicture& picture, uint8_t, bool offline, bool force)
{
    const QImage shown = captionedPicture(picture);
    const QSize box(ScrollBox1->width(), ScrollBox1->height());
    const std::optional<QSize> size = DisplaySize(QSize(picture.Width(), picture.Height()), box, zoomMode_);
    if (!size)
        return; // no room to draw in (minimised, or the picture pages hidden): keep the picture only
    const bool same = Image1->size() == *size && !force;
    if (!pageActive(SinglePictureSheet)) {
        Image1->hide();
        Bevel1->hide();
        Bevel2->hide();
    }
    if (!same)
        resizePictureArea(box, *size);
    drawPicture(shown, *size, offline);
    if (!(same && Bevel2->isVisible()))
        placeBevels(box, *size);
    Image1->show();
    Image1->repaint();
    SizeLabel->SetCaption(LoadResString(msg::Size) + " " + std::to_string(picture.Width()) + " x " +
                          std::to_string(picture.Height()) + " ");
}

QImage Torvmain::captionedPicture(const CurrentPicture& picture) const
{
    QImage shown = picture.Shown();
    if (CaptionSettings.CaptionsOn()) {
        if (tremotewebcam* camera = shownCamera(currentCamera_)) {
            const CameraRecord& record = camera->Record();
            captioner_->Draw(shown, CaptionSettings, ToQString(record.Name()),
                             ToQString(record.Address()), PictureDateTime(*camera));
        }
    }
    return shown;
}

void Torvmain::resizePictureArea(QSize box, QSize size)
{
    ScrollBox1->SetScrollPositions(0, 0);
    Image1->SetBounds(0, 0, size.width(), size.height());
    Image1->Canvas().Brush.Color = clBtnFace;
    Image1->Canvas().FillRect(Rect(0, 0, size.width(), size.height()));
    Image1->move(CentredOrigin(box, size));
    ScrollBox1->UpdateRange();
    Bevel1->hide();
    Bevel2->hide();
}

void Torvmain::drawPicture(const QImage& shown, QSize size, bool offline)
{
    const int w = size.width(), h = size.height();
    const QImage banner = manager_ ? manager_->CameraOfflineBanner() : QImage();
    const int bannerX = (Image1->width() - banner.width()) / 2;
    const int bannerY = Image1->height() - banner.height() - 30;
    TCanvas& canvas = Image1->Canvas();
    if (enhancerOn_ && (enhancerValue1_ != 0 || enhancerValue2_ != 0)) {
        QImage enhanced = shown.convertToFormat(kBitmapFormat);
        try {
            AutoLevel(enhanced, enhancerValue1_, enhancerValue2_);
        } catch (const BitmapError&) {
            // Too large to level: shown as it is.
        }
        canvas.StretchDraw(Rect(0, 0, w, h), enhanced);
        if (offline && !banner.isNull())
            canvas.Draw(bannerX, bannerY, banner);
    } else if (colorDepth_ >= 9) {
        canvas.StretchDraw(Rect(0, 0, w - 1, h - 1), shown);
        if (offline && !banner.isNull())
            canvas.Draw(bannerX, bannerY, banner);
    } else {
        canvas.StretchDraw(Rect(0, 0, w, h), CurrentPicture::ToPalette(shown));
    }
}

void Torvmain::placeBevels(QSize box, QSize size)
{
    const BevelPlacement bevels = PlaceBevels(box, size);
    if (!bevels.shown) {
        Bevel1->hide();
        Bevel2->hide();
        return;
    }
    Bevel1->setGeometry(bevels.inner);
    Bevel2->setGeometry(bevels.outer);
    Bevel1->show();
    Bevel2->show();
}

void Torvmain::RedisplayCurrentPicture()
{
    if (displayKind_ != 0 && currentPicture_) {
        tremotewebcam* camera = shownCamera(currentCamera_);
        DisplayPicture(currentPicture_.get(), displayKind_, camera && camera->NoNewPicture() != 0, true);
    }
    DrawGrid13->Repaint();
}

void Torvmain::showCameraPicture(int32_t number)
{
    if (manager_)
        manager_->ForgetPlaces(); // the camera shown large until now is a thumbnail again
    SetCurrentPicture();
    tremotewebcam* camera = shownCamera(number);
    std::unique_ptr<CurrentPicture> picture = camera ? decodeCameraPicture(*camera) : nullptr;
    if (picture) {
        DisplayPicture(picture.get(), 2, camera->NoNewPicture() != 0, false);
        Image1->repaint();
    } else {
        ClearPicturePane();
    }
}

void Torvmain::SetZoom(int mode)
{
    if (!IsZoomMode(mode))
        return;
    zoomMode_ = mode;
    if (manager_)
        manager_->ForgetPlaces();
    RedisplayCurrentPicture();
    ZoomModeLabel->SetCaption(orv::ZoomModeLabel(mode));
    SpeedButton34->setEnabled(mode != 1);
    SpeedButton33->setEnabled(mode != 7);
}

void Torvmain::SpeedButton33Click(QObject*) { SetZoom(ZoomInMode(zoomMode_)); }
void Torvmain::SpeedButton34Click(QObject*) { SetZoom(ZoomOutMode(zoomMode_)); }
void Torvmain::SpeedButton35Click(QObject*) { SetZoom(kZoomActual); }
void Torvmain::SpeedButton36Click(QObject*) { SetZoom(kZoomStretch); }
void Torvmain::SpeedButton1Click(QObject*) { SetZoom(kZoomFit); }

} // namespace orv
