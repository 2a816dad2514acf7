// The LED lamp: paired colours, blinking on one timer, its fixed size and the
// picture it keeps of its lamp.
#include "gui/color.h"
#include "media/led/generic_led.h"
#include "media/led/round_led.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orv::media;
using namespace orv::gui;

namespace {
// Turns a pixel into a TColor so picture checks compare against the colour constants.
TColor At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }
} // namespace

TEST(RoundLed, AutoSelectColorKeepsBothColoursAtOneIndex)
{
    // With automatic selection on, as a new lamp has it, setting either colour moves the other to
    // the same enum index, for each of indices 0..7.
    for (int i = 0; i < 8; ++i) {
        TRoundLed led;
        led.SetLedOnColor(static_cast<TLedOnColors>(i));
        EXPECT_EQ(led.LedOffColor(), static_cast<TLedOffColors>(i)) << "on colour " << i;
        TRoundLed other;
        other.SetLedOffColor(static_cast<TLedOffColors>(i));
        EXPECT_EQ(other.LedOnColor(), static_cast<TLedOnColors>(i)) << "off colour " << i;
    }
    TRoundLed led;
    led.SetLedOnColor(lcYellow);
    EXPECT_EQ(led.LedOffColor(), lcOlive);
    EXPECT_EQ(LedOnColorValue(lcYellow), clYellow);
    EXPECT_EQ(LedOffColorValue(lcOlive), clOlive);

    // Once automatic selection is off, the on colour changes alone and the off colour stays olive.
    led.SetAutoSelectColor(false);
    led.SetLedOnColor(lcBlue);
    EXPECT_EQ(led.LedOffColor(), lcOlive);
}

TEST(RoundLed, BlinkingKeepsOneTimerAndLeavingItStopsIt)
{
    TRoundLed led;
    EXPECT_EQ(led.BlinkTimer(), nullptr);
    // Blinking creates the timer with a 1000 ms interval, and asking for blinking again reuses the
    // same timer object rather than making another.
    led.SetLedStatus(TLedStatus::lsBlink);
    const orv::TTimer* timer = led.BlinkTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 1000u);
    led.SetLedStatus(TLedStatus::lsBlink);
    EXPECT_EQ(led.BlinkTimer(), timer) << "blink set twice keeps its timer";
    led.SetBlinkRate(250);
    EXPECT_EQ(led.BlinkTimer()->Interval(), 250u);

    // Any status other than blinking deletes the timer, so BlinkTimer returns null again.
    led.SetLedStatus(TLedStatus::lsOn);
    EXPECT_EQ(led.BlinkTimer(), nullptr);
    EXPECT_TRUE(led.Lit());
    led.SetLedStatus(TLedStatus::lsOff);
    EXPECT_FALSE(led.Lit());
    // A default lamp that is off shows maroon, and its stored picture is redrawn to match at the
    // centre pixel (7, 7).
    EXPECT_EQ(led.LampColor(), clMaroon);
    EXPECT_EQ(At(led.picbitmap(), 7, 7), clMaroon) << "off shows the dark lamp";
}

TEST(RoundLed, KeepsThePictureSize)
{
    QWidget parent;
    TRoundLed led(&parent);
    EXPECT_EQ(led.size(), QSize(15, 15));
    // The lamp refuses other sizes and stays at its 15 by 15 picture.
    led.resize(40, 40);
    EXPECT_EQ(led.size(), QSize(15, 15));
}

TEST(RoundLed, PictureStartsWithASilverLampOnTheButtonFace)
{
    TRoundLed led;
    const QImage& pic = led.picbitmap();
    ASSERT_EQ(pic.size(), QSize(15, 15));
    // Before any status is set, the picture has the button face around a silver lamp, with black
    // at the lamp's corner pixel (5, 5).
    EXPECT_EQ(At(pic, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(pic, 7, 7), clSilver);
    EXPECT_EQ(At(pic, 5, 5), clBlack) << "the lamp's corners stay dark";

    led.SetLedStatus(TLedStatus::lsOn);
    EXPECT_EQ(At(led.picbitmap(), 7, 7), clRed);
}

TEST(RoundLed, KeyColoursAsLampColoursKeepTheLamp)
{
    // Olive is the see-through colour and maroon the lamp's: drawing the
    // lamp in either never loses it, since every drawing starts afresh.
    TRoundLed led;
    led.SetLedOffColor(lcOlive);
    led.SetLedStatus(TLedStatus::lsOn);
    // Turning on and then off redraws the whole picture each time, so the centre ends in the olive
    // off colour.
    led.SetLedStatus(TLedStatus::lsOff);
    EXPECT_EQ(At(led.picbitmap(), 7, 7), clOlive);
    led.SetLedOnColor(lcBlue);
    led.SetLedStatus(TLedStatus::lsOn);
    EXPECT_EQ(At(led.picbitmap(), 7, 7), clBlue);

    // The first colour fills the area around the lamp and the second the lamp itself, as the aqua
    // corner and lime centre show.
    const QImage onOlive = RenderGenericLed(clOlive, clMaroon);
    const QImage again = RenderGenericLed(clAqua, clLime);
    EXPECT_EQ(At(again, 0, 0), clAqua);
    EXPECT_EQ(At(again, 7, 7), clLime);
    EXPECT_EQ(At(onOlive, 7, 7), clMaroon);
}

TEST(RoundLed, PaintsOnTheParentsColourAndClicks)
{
    QWidget parent;
    QPalette p = parent.palette();
    // Painting swaps the button face for the parent's navy background on screen, while picbitmap
    // keeps the button face.
    p.setColor(parent.backgroundRole(), QColor(0, 0, 128));
    parent.setPalette(p);
    TRoundLed led(&parent);
    led.SetLedOnColor(lcLime);
    led.SetLedStatus(TLedStatus::lsOn);
    const QImage shown = led.grab().toImage();
    EXPECT_EQ(At(shown, 0, 0), clNavy);
    EXPECT_EQ(At(shown, 7, 7), clLime);
    EXPECT_EQ(At(led.picbitmap(), 0, 0), ColorToRGB(clBtnFace)) << "picbitmap keeps the button face";

    int clicks = 0;
    // The handler receives the lamp itself as sender, and one press and release over the lamp
    // count as one click.
    led.OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &led);
        ++clicks;
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 7), QPointF(7, 7), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(7, 7), QPointF(7, 7), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&led, &press);
    QCoreApplication::sendEvent(&led, &release);
    EXPECT_EQ(clicks, 1);
}
