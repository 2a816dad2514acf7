// The player's frame display: each frame is decoded, enhanced, flipped and
// captioned as the options say, then drawn over the whole picture control,
// which is sized by the zoom mode and centred in the scroll box between its
// two bevels; the position slider and the frame-time label follow.
#include "app/dialogs/imageproc.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/mjpegplayer_geometry.h"
#include "app/form_registry.h"
#include "app/picture_geometry.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/bitmaps/auto_level.h"
#include "remote/bitmaps/fast_bitmap.h"
#include "remote/bitmaps/rotate_bitmap.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/captions/expand_caption.h"
#include "remote/messages/messages.h"
#include "remote/recordings/remote_mjpeg_reader.h"

namespace orv {

using namespace gui;

namespace {
// A decoded frame may take at most this much memory (a 16-megapixel frame
// at 24 bits is well within it).
constexpr int64_t kMaxFrameBytes = int64_t{256} << 20;

std::string FrameTimeText(double frameTime)
{
    const auto field = [frameTime](const char* name) {
        return FromQString(ExpandCaptionFields(QLatin1String(name), CaptionFields{{}, {}, frameTime}));
    };
    return LoadResString(msg::FrameTime) + field("LONGTIME") + "  " + field("SHORTDATE");
}
} // namespace

QImage Tmjpegplayer::decodeFrame(const std::string& jpeg, bool forScreen)
{
    JpegDecodeOptions options;
    if (forScreen)
        options.output = JpegOutput::Colour32; // drawn and painted without conversion
    options.maxPictureBytes = kMaxFrameBytes;
    return DecodeJpeg(jpeg, options);
}

bool Tmjpegplayer::showFrame(const std::string& jpeg)
{
    QImage frame = decodeFrame(jpeg, true);
    if (frame.isNull())
        return false; // a frame that does not decode is skipped, without a message per frame
    lastFrame_ = std::move(frame);
    ++framesShown_;
    drawFrame(lastFrame_);
    updateStatus();
    return true;
}

void Tmjpegplayer::updateStatus()
{
    if (!tracking_ && reader_)
        pslider->SetPosition(reader_->GetPosition());
    // Frames of one second share their text: it is made once.
    if (frameTime_ != 0 && frameTime_ != labelTime_) {
        ftlabel->SetCaption(FrameTimeText(frameTime_));
        labelTime_ = frameTime_;
    }
}

bool Tmjpegplayer::captionsOn() const { return captionSettings_ && captionSettings_->CaptionsOn(); }

void Tmjpegplayer::drawCaption(QImage& picture) const
{
    if (!captionsOn() || !manager_)
        return;
    QString name, address;
    if (const tremotewebcam* camera = manager_->GetCamera(camera_)) {
        name = ToQString(camera->Record().Name());
        address = ToQString(camera->Record().Address());
    }
    captioner_->Draw(picture, *captionSettings_, name, address, frameTime_);
}

QImage Tmjpegplayer::prepareFrame(const QImage& frame) const
{
    QImage picture = frame;
    if (enhancerOn_ && (Cutoff != 0 || Depth != 0)) {
        picture = picture.convertToFormat(kBitmapFormat);
        try {
            AutoLevel(picture, Cutoff, Depth);
        } catch (const BitmapError&) {
            // Too large to level: shown as it is.
        }
    }
    if (FlipBtn->Down()) {
        QImage turned;
        RotateBitmap180(picture, turned);
        picture = std::move(turned);
    }
    drawCaption(picture);
    return picture;
}

void Tmjpegplayer::drawFrame(const QImage& frame)
{
    const QSize box(ScrollBox1->width(), ScrollBox1->height());
    const std::optional<QSize> target = PlayerTargetSize(frame.size(), box, zoomMode_);
    if (!target)
        return; // no room to draw in (the window minimised)
    if (Image1->size() != *target)
        layoutValid_ = false;
    const bool relaid = !layoutValid_;
    if (relaid) {
        Image1->Canvas().Brush.Color = clBtnFace;
        Image1->Canvas().FillRect(Rect(0, 0, Image1->width(), Image1->height()));
        ScrollBox1->SetScrollPositions(0, 0);
        Image1->SetBounds(0, 0, target->width(), target->height());
        Image1->move(CentredOrigin(box, *target));
        ScrollBox1->UpdateRange();
        Bevel8->hide();
        Bevel9->hide();
    }
    // The whole target, so that no row or column of the last frame stays. A
    // picture of the target's size and the bitmap's format becomes the bitmap
    // itself (shared, not copied): the same pixels a 1:1 draw would leave.
    QImage picture = prepareFrame(frame);
    gui::TBitmap& bitmap = Image1->Picture();
    if (picture.size() == *target && picture.format() == bitmap.Image().format())
        bitmap.Assign(picture);
    else
        Image1->Canvas().StretchDraw(Rect(0, 0, target->width(), target->height()), picture);
    if (relaid || Bevel8->isHidden()) {
        const PlayerBevelPlacement bevels = PlacePlayerBevels(CentredOrigin(box, *target), *target);
        if (bevels.shown) {
            Bevel8->setGeometry(bevels.inner);
            Bevel9->setGeometry(bevels.outer);
            Bevel9->show();
            Bevel8->show();
            Image1->raise();
        } else {
            Bevel8->hide();
            Bevel9->hide();
        }
    }
    Image1->show();
    Image1->update();
    layoutValid_ = true;
}

void Tmjpegplayer::redisplay()
{
    // The frame on show, drawn again from memory with the options now set:
    // the host's position stays where it is.
    if (playing_ || lastFrame_.isNull())
        return;
    drawFrame(lastFrame_);
}

void Tmjpegplayer::setZoom(int mode, TToolButton* button)
{
    zoomMode_ = mode;
    for (TToolButton* b : {FitAlwaysBtn, FitIfLargeBtn, ActualSizeBtn})
        b->SetDown(b == button);
    layoutValid_ = false;
    redisplay();
}

void Tmjpegplayer::FitAlwaysBtnClick(QObject*) { setZoom(kPlayerFitAlways, FitAlwaysBtn); }
void Tmjpegplayer::FitIfLargeBtnClick(QObject*) { setZoom(kPlayerFitIfTooLarge, FitIfLargeBtn); }
void Tmjpegplayer::ActualSizeBtnClick(QObject*) { setZoom(kPlayerActualSize, ActualSizeBtn); }

void Tmjpegplayer::EnhanceBtnClick(QObject*)
{
    enhancerOn_ = EnhanceBtn->Down();
    redisplay();
}

void Tmjpegplayer::EnhanceBtnMouseDown(QObject*, TMouseButton button, TShiftState, int, int)
{
    if (button != TMouseButton::mbRight)
        return;
    Timageproc& enhancer = FormRegistry::Instance().Get<Timageproc>();
    const QPoint at = EnhanceBtn->mapToGlobal(QPoint(EnhanceBtn->width() + 5, -100));
    enhancer.SetPlace(at);
    enhancer.OnChange = [this](QObject*) { redisplay(); };
    enhancer.Setup(Cutoff, Depth);
}

void Tmjpegplayer::FlipBtnClick(QObject*) { redisplay(); }

void Tmjpegplayer::FormResize(QObject*)
{
    layoutValid_ = false;
    resizetimer.SetEnabled(true);
}

void Tmjpegplayer::resizetimerTimer()
{
    resizetimer.SetEnabled(false);
    redisplay();
}

} // namespace orv
