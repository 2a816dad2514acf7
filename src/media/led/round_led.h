// TRoundLed: a small round indicator lamp drawn from the shared 15 x 15 lamp
// picture: lit in one of eight bright colours, dark in the matching dark
// colour, or blinking between the two. The control always keeps the
// picture's size. `picbitmap` holds the lamp as last drawn, on the button
// face colour.
#pragma once

#include "gui/canvas.h"
#include "gui/events.h"
#include "platform/ttimer.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace orv::media {

enum TLedOnColors : uint8_t { lcSilver, lcRed, lcLime, lcYellow, lcBlue, lcFuchsia, lcAqua, lcWhite };
enum TLedOffColors : uint8_t { lcBlack, lcMaroon, lcGreen, lcOlive, lcNavy, lcPurple, lcTeal, lcGray };
enum class TLedStatus : uint8_t { lsOff, lsOn, lsBlink };

// The colour of each enumeration value, in the enumeration's order.
gui::TColor LedOnColorValue(TLedOnColors c);
gui::TColor LedOffColorValue(TLedOffColors c);

class TRoundLed : public QWidget {
public:
    explicit TRoundLed(QWidget* parent = nullptr);
    ~TRoundLed() override;

    bool AutoSelectColor() const { return autoSelectColor_; }
    void SetAutoSelectColor(bool on) { autoSelectColor_ = on; }
    TLedOnColors LedOnColor() const { return onColor_; }
    // With AutoSelectColor the off colour takes the same index.
    void SetLedOnColor(TLedOnColors c);
    TLedOffColors LedOffColor() const { return offColor_; }
    // With AutoSelectColor the on colour takes the same index.
    void SetLedOffColor(TLedOffColors c);
    uint16_t BlinkRate() const { return blinkRate_; }
    // Milliseconds; a running blink takes the new rate (0 stops it).
    void SetBlinkRate(uint16_t ms);
    TLedStatus LedStatus() const { return status_; }
    // A change frees the blink timer and makes a new one for lsBlink; every
    // call redraws the lamp in picbitmap.
    void SetLedStatus(TLedStatus status);

    bool Lit() const { return lit_; }
    // The lamp's colour now: the on colour when lit, else the off colour.
    gui::TColor LampColor() const;
    const QImage& picbitmap() const { return picbitmap_; }
    // The blink timer while blinking, else none.
    const TTimer* BlinkTimer() const { return blinkTimer_.get(); }

    gui::TNotifyEvent OnClick;
    std::string Name;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void blinkTick();
    gui::TColor parentColor() const;

    std::unique_ptr<TTimer> blinkTimer_;
    bool lit_ = false;
    bool autoSelectColor_ = true;
    TLedOnColors onColor_ = lcRed;
    TLedOffColors offColor_ = lcMaroon;
    uint16_t blinkRate_ = 1000;
    TLedStatus status_ = TLedStatus::lsOff;
    QImage picbitmap_;
    bool lampOnly_ = false; // the next paint is a blink tick's: the lamp alone
};

} // namespace orv::media
