/*
 * Draws the lamp widget. Every paint recolours a fresh copy of the shared picture, with the
 * background in the parent's colour and the lamp in LampColor, which follows lit_. SetLedStatus
 * sets lit_ directly for off and on. For blink it starts a timer whose ticks flip lit_ and ask for
 * a repaint of the lamp rectangle alone.
 */
#include "media/led/round_led.h"

#include "media/led/generic_led.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <array>

namespace orv::media {

namespace {
constexpr std::array<gui::TColor, 8> kOnColors = {gui::clSilver, gui::clRed,     gui::clLime, gui::clYellow,
                                                  gui::clBlue,   gui::clFuchsia, gui::clAqua, gui::clWhite};
constexpr std::array<gui::TColor, 8> kOffColors = {gui::clBlack, gui::clMaroon, gui::clGreen, gui::clOlive,
                                                   gui::clNavy,  gui::clPurple, gui::clTeal,  gui::clGray};
} // namespace

// The enumeration value is the table index. A value cast from outside 0 to 7 makes at() throw
// std::out_of_range.
gui::TColor LedOnColorValue(TLedOnColors c) { return kOnColors.at(c); }
gui::TColor LedOffColorValue(TLedOffColors c) { return kOffColors.at(c); }

TRoundLed::TRoundLed(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kGenericLedSize, kGenericLedSize); // every resize comes back to the picture's size
    // The first picture shows a silver lamp, whatever the colours.
    picbitmap_ = RenderGenericLed(gui::clBtnFace, gui::clSilver);
}

TRoundLed::~TRoundLed() = default;

gui::TColor TRoundLed::LampColor() const { return lit_ ? LedOnColorValue(onColor_) : LedOffColorValue(offColor_); }

void TRoundLed::SetLedOnColor(TLedOnColors c)
{
    onColor_ = c;
    // The two enumerations list matching bright and dark colours at the same index, so lcRed (1)
    // gives lcMaroon (1).
    if (autoSelectColor_)
        offColor_ = static_cast<TLedOffColors>(c); // the field, not the setter: the setters would call each other
    update();
}

void TRoundLed::SetLedOffColor(TLedOffColors c)
{
    offColor_ = c;
    if (autoSelectColor_)
        onColor_ = static_cast<TLedOnColors>(c);
    update();
}

void TRoundLed::SetBlinkRate(uint16_t ms)
{
    if (ms == blinkRate_)
        return;
    blinkRate_ = ms;
    if (blinkTimer_)
        blinkTimer_->SetInterval(ms);
}

void TRoundLed::SetLedStatus(TLedStatus status)
{
    if (status != status_) {
        status_ = status;
        // Any old timer is freed first. For lsBlink, lit_ keeps its value and the first tick flips
        // it.
        blinkTimer_.reset();
        switch (status) {
        case TLedStatus::lsOff: lit_ = false; break;
        case TLedStatus::lsOn: lit_ = true; break;
        case TLedStatus::lsBlink:
            blinkTimer_ = std::make_unique<TTimer>();
            blinkTimer_->SetInterval(blinkRate_);
            blinkTimer_->SetOnTimer([this] { blinkTick(); });
            break;
        }
        // A status change always asks for a whole repaint, never a lamp-only one.
        lampOnly_ = false;
        update();
    }
    DrawGenericLedPart(picbitmap_, kGenericLedLamp, LampColor(), true);
}

void TRoundLed::blinkTick()
{
    lit_ = !lit_;
    lampOnly_ = true;
    update(kGenericLedLamp.ToQRect());
}

gui::TColor TRoundLed::parentColor() const
{
    const QWidget* p = parentWidget();
    return gui::FromQColor(p ? p->palette().color(p->backgroundRole()) : palette().color(backgroundRole()));
}

void TRoundLed::paintEvent(QPaintEvent* e)
{
    QImage shown(kGenericLedSize, kGenericLedSize, QImage::Format_RGB32);
    // A tick's paint draws the lamp alone only when the area to paint lies inside the lamp
    // rectangle. If a wider repaint was merged with it, the whole control is drawn. Either way the
    // flag is cleared.
    const bool lampOnly = lampOnly_ && kGenericLedLamp.ToQRect().contains(e->rect());
    lampOnly_ = false;
    // The background pass uses the parent's background colour, so the olive pixels take on the
    // colour behind the control.
    DrawGenericLedPart(shown, gui::Rect(0, 0, kGenericLedSize, kGenericLedSize), parentColor(), false);
    DrawGenericLedPart(shown, kGenericLedLamp, LampColor(), true);
    QPainter p(this);
    if (lampOnly) { // a blink tick redraws the lamp alone, and not picbitmap
        p.drawImage(kGenericLedLamp.ToQRect(), shown, kGenericLedLamp.ToQRect());
        return;
    }
    p.drawImage(0, 0, shown);
    picbitmap_ = RenderGenericLed(gui::clBtnFace, LampColor());
}

void TRoundLed::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // The click fires only when the left button is released inside the control.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        gui::Fire(OnClick, this);
}

} // namespace orv::media
