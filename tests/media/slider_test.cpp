// The slider as a control: its defaults, range and logarithmic properties,
// the order of its events under keys and the mouse, the focus blink and
// what it paints.
#include "media/bitmap_cache.h"
#include "media/mm_scale.h"
#include "media/mm_slider.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using namespace orv::media;
using namespace orv::gui;

namespace {
// Records the slider's events in order.
struct EventLog {
    // Accumulates one entry per event, each ending in a semicolon.
    std::string text;
    void attach(TMMSlider& s)
    {
        // The position is read when the handler runs, so each entry shows the value after the
        // change.
        s.OnChange = [this, &s](QObject*) { text += "change " + std::to_string(s.Position()) + ";"; };
        s.OnTrack = [this](QObject*) { text += "track;"; };
        s.OnTrackEnd = [this](QObject*) { text += "end;"; };
        s.OnKeyDown = [this](QObject*, int&, TShiftState) { text += "keydown;"; };
        s.OnKeyUp = [this](QObject*, int&, TShiftState) { text += "keyup;"; };
        s.OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int, int) { text += "down;"; };
        s.OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { text += "up;"; };
    }
    // Returns the log and empties it, so each check sees only the events since the previous take.
    std::string take() { return std::exchange(text, ""); }
};

void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    // The event carries both the local point and its global position from mapToGlobal.
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}
void Press(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonPress, b, b, at); }
// A move reports no button of its own but the left button held, which is what a drag looks like.
void Drag(QWidget& w, QPoint at) { Mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at); }
// A release names the button that went up and reports no buttons still held.
void Release(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonRelease, b, Qt::NoButton, at); }

void Key(QWidget& w, Qt::Key key)
{
    // Sends the press and release back to back, so checks made between them need the QTest calls
    // directly.
    QTest::keyPress(&w, key);
    QTest::keyRelease(&w, key);
}

// A slider whose track is exactly 200 pixels wide (the frame is 6 on each side).
void MakeWide(TMMSlider& s, int32_t maxValue = 100)
{
    // 212 less 6 of frame on each side leaves a 200-pixel track, and since the control is wider
    // than tall it stays horizontal.
    s.resize(212, 40);
    s.SetMaxValue(maxValue);
}

TColor At(const QImage& shot, int x, int y) { return FromQColor(shot.pixelColor(x, y)); }
} // namespace

TEST(MMSlider, Defaults)
{
    TMMSlider s;
    EXPECT_EQ(s.size(), QSize(200, 40));
    EXPECT_EQ(s.MinValue(), 0);
    EXPECT_EQ(s.MaxValue(), 10);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.LineSize(), 1);
    EXPECT_EQ(s.PageSize(), 5);
    EXPECT_EQ(s.Orientation(), TMMOrientation::orHorizontal);
    EXPECT_EQ(s.FocusAction(), TMMFocusAction::faFocusRect);
    EXPECT_EQ(s.FocusColor(), clActiveCaption);
    EXPECT_EQ(s.GrooveColor(), clBtnFace);
    EXPECT_EQ(s.ThumbColor(), clBtnFace);
    EXPECT_EQ(s.ThumbBorder(), 1);
    EXPECT_EQ(s.DisabledColor(), clWhite);
    EXPECT_FALSE(s.HandCursor());
    EXPECT_EQ(s.ThumbCursor(), TCursor::crDefault);
    EXPECT_EQ(s.GrooveSize(), 3);
    EXPECT_EQ(s.ThumbWidth(), 11);
    EXPECT_EQ(s.ThumbHeight(), 23);
    EXPECT_EQ(s.ThumbStyle(), TMMThumbStyle::tsRect);
    EXPECT_EQ(s.GrooveStyle(), TMMGrooveStyle::gsRect);
    EXPECT_EQ(s.ScaleDistance(), 10);
    EXPECT_EQ(s.ScalePosition(), TMMScalePosition::spBelowOrRight);
    EXPECT_FALSE(s.Logarithmic());
    EXPECT_EQ(s.Sensitivity(), -24);
    EXPECT_TRUE(s.PicLeft().isNull());
    EXPECT_EQ(s.focusPolicy(), Qt::StrongFocus);
    // The frame: border 5 inside a lowered bevel, so the track is 12 pixels
    // narrower and lower than the control.
    EXPECT_EQ(s.Bevel().BorderWidth(), 5);
    // The lowered bevel's 1 pixel plus the 5-pixel border take 6 off every side, so 200 by 40
    // gives 6..194 by 6..34.
    EXPECT_EQ(s.TrackRect(), Rect(6, 6, 194, 34));
    EXPECT_EQ(s.Groove().BorderWidth(), 0);
    EXPECT_EQ(s.Groove().BevelOuter(), TBevelCut::bvLowered);
    // The slider's scale differs from a scale's own defaults.
    EXPECT_FALSE(s.Scale().Visible());
    EXPECT_EQ(s.Scale().Origin(), TMMScaleOrigin::soOuter);
    EXPECT_TRUE(s.Scale().Connect());
    TMMScale own;
    EXPECT_TRUE(own.Visible());
    EXPECT_EQ(own.Origin(), TMMScaleOrigin::soInner);
    EXPECT_FALSE(own.Connect());
    EXPECT_EQ(own.TickCount(), 11);
    EXPECT_EQ(own.EnlargeEvery(), 5);
    EXPECT_EQ(own.Size(), 7);
    EXPECT_EQ(own.Color(), clBlack);
    EXPECT_EQ(own.Style(), TMMScaleStyle::stColor);
}

TEST(MMSlider, ThumbAtHalfwayOnATrackOf200)
{
    TMMSlider s;
    MakeWide(s);
    s.SetPosition(50);
    // Travel is 200 - 11 = 189, and 50 * 189 / 100 = 94.5 rounds to the even 94, so Left = 100.
    // The 23-high thumb is centred in the 28-high track at 6 + 14 - 11 = 9.
    EXPECT_EQ(s.ThumbRect(), Rect(6 + 94, 9, 6 + 94 + 11, 32));
}

TEST(MMSlider, RangeChangesKeepMaxAboveMinAndReclampThePosition)
{
    TMMSlider s;
    EventLog log;
    log.attach(s);
    // Equal bounds are not kept, so MaxValue goes up to MinValue + 1. The range change still fires
    // OnChange although the position stays 0.
    s.SetMaxValue(0); // equal to MinValue
    EXPECT_EQ(s.MaxValue(), 1);
    EXPECT_EQ(log.take(), "change 0;"); // a range change notifies even when the position stays
    // Raising the minimum to 20 pushes the maximum to 21 and the position up to 20.
    s.SetMinValue(20);
    EXPECT_EQ(s.MaxValue(), 21);
    EXPECT_EQ(s.Position(), 20);
    EXPECT_EQ(log.take(), "change 20;");
    s.SetRange(0, 100);
    s.SetPosition(80);
    log.take();
    // Lowering the maximum below the position pulls the position down to 50 and notifies.
    s.SetMaxValue(50);
    EXPECT_EQ(s.Position(), 50);
    EXPECT_EQ(log.take(), "change 50;");
    s.SetPosition(50);
    EXPECT_EQ(log.take(), ""); // the same position: no change
    // 500 clamps to 50, which equals the current position, so no event fires.
    s.SetPosition(500);
    EXPECT_EQ(s.Position(), 50);
    EXPECT_EQ(log.take(), "");
}

TEST(MMSlider, LogarithmicModeMapsTheValueToDecibels)
{
    TMMSlider s;
    s.SetMaxValue(100);
    s.SetLogarithmic(true);
    s.SetPosition(100);
    // Value 10 of 100 is -20 dB, and with a -24 dB scale the thumb sits at (24 - 20) / 24 * 100 =
    // 16.67, rounded to 17.
    EXPECT_EQ(s.InternalPosition(), 100);
    s.SetPosition(10);
    EXPECT_EQ(s.InternalPosition(), 17);
    EXPECT_EQ(s.Position(), 10);

    // The mode and the sensitivity keep the value and move the thumb.
    s.SetLogarithmic(false);
    EXPECT_EQ(s.Position(), 10);
    EXPECT_EQ(s.InternalPosition(), 10);
    s.SetLogarithmic(true);
    EXPECT_EQ(s.InternalPosition(), 17);
    // With -48 dB the same -20 dB is (48 - 20) / 48 * 100 = 58.3, so 58.
    s.SetSensitivity(-48); // -20 dB is now 28 dB above the bottom: 100 * 28 / 48
    EXPECT_EQ(s.InternalPosition(), 58);
    EXPECT_EQ(s.Position(), 10);
    // The sensitivity is held within -96..-20, so -200 becomes -96 and -3 becomes -20.
    s.SetSensitivity(-200);
    EXPECT_EQ(s.Sensitivity(), -96);
    s.SetSensitivity(-3);
    EXPECT_EQ(s.Sensitivity(), -20);

    // Nothing or less is the bottom of the scale.
    s.SetPosition(-5);
    EXPECT_EQ(s.InternalPosition(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MMSlider, KeysChangeThenTrackAndTheKeyUpEndsTracking)
{
    TMMSlider s;
    s.SetRange(10, 50);
    s.SetPosition(12);
    EventLog log;
    log.attach(s);
    // PageDown from 12 is 12 - 5 = 7, clamped to 10. The change and the start of tracking fire
    // before the OnKeyDown handler.
    QTest::keyPress(&s, Qt::Key_PageDown);
    EXPECT_EQ(s.Position(), 10); // MinValue + 2 with PageSize 5
    EXPECT_TRUE(s.Tracking());
    EXPECT_EQ(log.take(), "change 10;track;keydown;");
    // Tracking ends on the key release, and its end event fires before OnKeyUp.
    QTest::keyRelease(&s, Qt::Key_PageDown);
    EXPECT_FALSE(s.Tracking());
    EXPECT_EQ(log.take(), "end;keyup;");

    // At the end nothing moves, so nothing tracks.
    Key(s, Qt::Key_Left);
    EXPECT_EQ(log.take(), "keydown;keyup;");

    // Each step starts from the previous result: End 50, Home 10, PageUp 15, then single steps up
    // and down by LineSize 1.
    struct { Qt::Key key; int32_t want; } keys[] = {
        {Qt::Key_End, 50}, {Qt::Key_Home, 10}, {Qt::Key_PageUp, 15}, {Qt::Key_Up, 16}, {Qt::Key_Right, 17},
        {Qt::Key_Down, 16}, {Qt::Key_Left, 15},
    };
    for (const auto& k : keys) {
        Key(s, k.key);
        EXPECT_EQ(s.Position(), k.want) << k.key;
    }
}

TEST(MMSlider, HomeOnAVerticalSliderGoesToTheTop)
{
    TMMSlider s;
    // Making the control taller than wide turns it vertical.
    s.resize(40, 200);
    EXPECT_EQ(s.Orientation(), TMMOrientation::orVertical); // it follows its shape
    s.SetMaxValue(100);
    s.SetPosition(30);
    // On a vertical slider Home goes to the maximum, which sits at the top of the track, and End
    // goes to the minimum at the bottom.
    Key(s, Qt::Key_Home);
    EXPECT_EQ(s.Position(), 100);
    EXPECT_EQ(s.ThumbRect().Top, s.TrackRect().Top);
    Key(s, Qt::Key_End);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.ThumbRect().Bottom, s.TrackRect().Bottom);
    s.resize(200, 40);
    EXPECT_EQ(s.Orientation(), TMMOrientation::orHorizontal);
}

TEST(MMSlider, DesignModeSwapsTheThumbWithTheOrientationAndFiresNoChange)
{
    TMMSlider s;
    s.SetDesigning(true);
    EventLog log;
    log.attach(s);
    // In design mode a change of orientation swaps the thumb's 11 by 23 and the control's 200 by
    // 40.
    s.SetOrientation(TMMOrientation::orVertical);
    EXPECT_EQ(s.Orientation(), TMMOrientation::orVertical);
    EXPECT_EQ(s.ThumbWidth(), 23);
    EXPECT_EQ(s.ThumbHeight(), 11);
    EXPECT_EQ(s.size(), QSize(40, 200));
    // In design mode setting the position fires no OnChange.
    s.SetPosition(7);
    EXPECT_EQ(s.Position(), 7);
    EXPECT_EQ(log.take(), "");
    s.SetDesigning(false);
    s.SetOrientation(TMMOrientation::orHorizontal); // at run time only the picture turns
    EXPECT_EQ(s.ThumbWidth(), 23);
    EXPECT_EQ(s.size(), QSize(40, 200));
}

TEST(MMSlider, DraggingTheThumbTracksEveryMoveAndEndsOnRelease)
{
    TMMSlider s;
    MakeWide(s);
    s.SetPosition(50);
    EventLog log;
    log.attach(s);
    // The thumb spans 100..110, so x = 105 is its middle.
    const QPoint thumb(6 + 94 + 5, 20);
    // A press on the thumb starts a drag: tracking begins, but the position does not change.
    Press(s, thumb);
    EXPECT_TRUE(s.Dragging());
    EXPECT_EQ(log.take(), "track;down;"); // a press on the thumb does not move it
    // 10 pixels of travel times 100 over 189 is 5.3, giving 5 and position 55.
    Drag(s, thumb + QPoint(10, 0));       // 10 * 100 / 189 = 5.3
    EXPECT_EQ(log.take(), "change 55;track;");
    // Only the movement along the track counts: x is still +10, so the position stays and nothing
    // fires.
    Drag(s, thumb + QPoint(10, 7)); // across the track: no change, no track
    EXPECT_EQ(log.take(), "");
    // The far left clamps to the minimum 0.
    Drag(s, thumb + QPoint(-1000, 0));
    EXPECT_EQ(log.take(), "change 0;track;");
    // Release ends both drag and tracking, with end firing before up.
    Release(s, thumb);
    EXPECT_FALSE(s.Dragging());
    EXPECT_FALSE(s.Tracking());
    EXPECT_EQ(log.take(), "end;up;");
}

TEST(MMSlider, AClickOnTheTrackJumpsThere)
{
    TMMSlider s;
    MakeWide(s);
    EventLog log;
    log.attach(s);
    // 105 less the track's 6 and half the thumb's 5 leaves 94, and 94 * 100 / 189 = 49.7 gives 50.
    // A press off the thumb jumps there without starting a drag.
    Press(s, QPoint(6 + 5 + 94, 20));
    EXPECT_FALSE(s.Dragging());
    EXPECT_EQ(log.take(), "change 50;track;down;");
    // Without a drag, moves leave the thumb alone, yet release still ends the tracking begun by
    // the press.
    Drag(s, QPoint(150, 20)); // not dragging: the thumb stays
    Release(s, QPoint(150, 20));
    EXPECT_EQ(s.Position(), 50);
    EXPECT_EQ(log.take(), "end;up;");

    // Only the left button moves and tracks.
    Press(s, QPoint(20, 20), Qt::RightButton);
    Release(s, QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(s.Position(), 50);
    EXPECT_EQ(log.take(), "down;up;");
}

TEST(MMSlider, ATrackNoLongerThanTheThumbKeepsThePosition)
{
    TMMSlider s;
    // Width 23 less 12 of frame leaves an 11-pixel track, exactly the thumb's width, so there is
    // no travel.
    s.resize(23, 40); // track 11 wide, as wide as the thumb
    s.SetPosition(4);
    EventLog log;
    log.attach(s);
    const QPoint at(11, 20);
    // Presses off and on the thumb still track and end, but no position can be computed, so no
    // change is logged.
    Press(s, QPoint(20, 20)); // beside the thumb
    Drag(s, QPoint(22, 20));
    Release(s, QPoint(22, 20));
    Press(s, at); // on the thumb
    Drag(s, at + QPoint(30, 0));
    Release(s, at + QPoint(30, 0));
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(log.take(), "track;down;end;up;track;down;end;up;");
    // At 5 by 5 the 12 pixels of frame leave no track at all, yet a press changes nothing and the
    // control still paints.
    s.resize(5, 5); // a track of nothing at all
    Press(s, QPoint(2, 2));
    Release(s, QPoint(2, 2));
    EXPECT_EQ(s.Position(), 4);
    EXPECT_FALSE(s.grab().isNull());
}

TEST(MMSlider, HandCursorOverTheThumb)
{
    TMMSlider s;
    MakeWide(s);
    s.SetPosition(50); // the thumb covers x 100..110
    s.SetHandCursor(true);
    // At x = 99 the pointer is just left of the thumb and keeps the arrow, while at x = 100 it is
    // over the thumb and shows the hand.
    Mouse(s, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(99, 20));
    EXPECT_FALSE(s.ThumbHover());
    EXPECT_EQ(s.cursor().shape(), Qt::ArrowCursor);
    Mouse(s, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(100, 20));
    EXPECT_TRUE(s.ThumbHover());
    EXPECT_EQ(s.cursor().shape(), Qt::PointingHandCursor);
    s.SetHandCursor(false);
    // With the hand cursor off, ThumbCursor applies while the pointer is over the thumb, and
    // moving off restores the arrow.
    s.SetThumbCursor(TCursor::crCross);
    EXPECT_EQ(s.cursor().shape(), Qt::CrossCursor);
    Mouse(s, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(150, 20));
    EXPECT_EQ(s.cursor().shape(), Qt::ArrowCursor);
}

TEST(MMSlider, TheFocusedThumbBlinksOnTheSharedTimer)
{
    QWidget form;
    form.resize(300, 120);
    // Both sliders belong to the form, which deletes b.
    auto* a = new TMMSlider(&form);
    auto* b = new TMMSlider(&form);
    b->move(0, 50);
    // faFocusThumb and faAll both blink the thumb, while faFocusRect does not blink.
    a->SetFocusAction(TMMFocusAction::faFocusThumb);
    b->SetFocusAction(TMMFocusAction::faAll);
    std::string focus;
    a->OnGetFocus = [&](QObject*) { focus += "a+;"; };
    a->OnLostFocus = [&](QObject*) { focus += "a-;"; };
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    a->setFocus();
    ASSERT_TRUE(orvtest::waitUntil([&] { return a->hasFocus(); }));
    EXPECT_TRUE(a->Blinking());
    ASSERT_TRUE(orvtest::waitUntil([&] { return a->BlinkOn(); }));
    // While on, the thumb (6, 9)-(17, 32) is hatched in black.
    QImage shot = a->grab().toImage();
    EXPECT_EQ(At(shot, 10, 20), clBlack);
    EXPECT_EQ(At(shot, 11, 20), ColorToRGB(clBtnFace));
    // BlinkOn flips on the timer, so the off phase shows the plain face again.
    EXPECT_TRUE(orvtest::waitUntil([&] { return !a->BlinkOn(); }));
    shot = a->grab().toImage();
    EXPECT_EQ(At(shot, 10, 20), ColorToRGB(clBtnFace));

    // Focus moving to b stops a's blinking, clears its on phase and starts b. a's handlers log the
    // gain and then the loss.
    b->setFocus(); // the timer goes with the focus
    ASSERT_TRUE(orvtest::waitUntil([&] { return b->hasFocus(); }));
    EXPECT_FALSE(a->Blinking());
    EXPECT_FALSE(a->BlinkOn());
    EXPECT_TRUE(b->Blinking());
    EXPECT_EQ(focus, "a+;a-;");

    // Disabling the focused slider stops its blinking at once.
    b->setEnabled(false); // disabling stops it
    EXPECT_FALSE(b->Blinking());
    EXPECT_FALSE(b->BlinkOn());

    a->setFocus();
    ASSERT_TRUE(orvtest::waitUntil([&] { return a->hasFocus(); }));
    EXPECT_TRUE(a->Blinking());
    // Changing the focus action takes effect immediately, with no refocus needed.
    a->SetFocusAction(TMMFocusAction::faFocusRect); // no blinking for this action
    EXPECT_FALSE(a->Blinking());
    a->SetFocusAction(TMMFocusAction::faAll);
    EXPECT_TRUE(a->Blinking());
    // After the focused a is deleted, b, disabled and unfocused, still does not blink.
    delete a; // destroying it stops it
    EXPECT_FALSE(b->Blinking());
}

TEST(MMSlider, RenderProbe)
{
    TMMSlider s;
    MakeWide(s);
    s.SetPosition(50);
    s.SetThumbColor(clRed);
    s.SetGrooveColor(clLime);
    QImage shot = s.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(212, 40));
    // The frame: lowered bevel, then the 5-pixel border in the button face.
    EXPECT_EQ(At(shot, 0, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(shot, 211, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(shot, 3, 20), ColorToRGB(clBtnFace));
    // The groove across the middle of the thumb: rows 18..22.
    EXPECT_EQ(At(shot, 50, 17), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(shot, 50, 18), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(shot, 50, 19), clLime);
    EXPECT_EQ(At(shot, 50, 21), clLime);
    EXPECT_EQ(At(shot, 50, 22), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(shot, 50, 23), ColorToRGB(clBtnFace));
    // The thumb at (100, 9)-(111, 32): a black frame, a raised 3-D frame, red.
    const int x = 100, y = 9;
    // The thumb occupies columns 100..110. Column 100 and the bottom row are the black frame, 101
    // and the row below the top are highlight, 109 is shadow, and 111 is face again.
    EXPECT_EQ(At(shot, x - 1, 12), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(shot, x, 20), clBlack);
    EXPECT_EQ(At(shot, x + 1, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(shot, x + 5, y + 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(shot, x + 5, y + 12), clRed);
    EXPECT_EQ(At(shot, x + 9, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(shot, x + 10, 20), clBlack);
    EXPECT_EQ(At(shot, x + 5, y + 22), clBlack);
    EXPECT_EQ(At(shot, x + 11, 12), ColorToRGB(clBtnFace));

    // Without a thumb border only the bottom and right edges are dark.
    s.SetThumbBorder(0);
    shot = s.grab().toImage();
    EXPECT_EQ(At(shot, x, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(shot, x + 10, 20), clBlack);
    EXPECT_EQ(At(shot, x + 9, 20), ColorToRGB(clBtnShadow));

    // Disabled: every second pixel of the thumb (x + y even) in the disabled colour.
    s.SetThumbBorder(1);
    s.SetDisabledColor(clBlue);
    s.setEnabled(false);
    shot = s.grab().toImage();
    EXPECT_EQ(At(shot, x + 4, 20), clBlue);
    EXPECT_EQ(At(shot, x + 5, 20), clRed);
    EXPECT_EQ(At(shot, x + 5, 21), clBlue);
    EXPECT_EQ(At(shot, x, 20), clBlue);
    EXPECT_EQ(At(shot, x, 21), clBlack);
}

TEST(MMSlider, FocusMarksTheGroove)
{
    QWidget form;
    auto* s = new TMMSlider(&form);
    MakeWide(*s);
    s->SetGrooveColor(clLime);
    // faFocusColor fills the groove's inside with FocusColor, clActiveCaption by default, and
    // leaves the bevel as it is.
    s->SetFocusAction(TMMFocusAction::faFocusColor);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    s->setFocus();
    ASSERT_TRUE(orvtest::waitUntil([&] { return s->hasFocus(); }));
    QImage shot = s->grab().toImage();
    EXPECT_EQ(At(shot, 50, 20), ColorToRGB(clActiveCaption));
    EXPECT_EQ(At(shot, 50, 18), ColorToRGB(clBtnShadow));

    // A focus rectangle one pixel outside the groove (the frame has a border):
    // every second pixel of rows 17 and 23 inverted.
    s->SetFocusAction(TMMFocusAction::faFocusRect);
    shot = s->grab().toImage();
    const TColor face = ColorToRGB(clBtnFace), inverted = face ^ 0xFFFFFF;
    EXPECT_EQ(At(shot, 50, 20), clLime);
    EXPECT_EQ(At(shot, 50, 17), (50 + 17) % 2 == 0 ? inverted : face);
    EXPECT_EQ(At(shot, 51, 17), (51 + 17) % 2 == 0 ? inverted : face);
    EXPECT_EQ(At(shot, 51, 16), face);
}

TEST(MMSlider, OwnerDrawnPartsGetTheirRectangles)
{
    TMMSlider s;
    MakeWide(s);
    s.SetThumbStyle(TMMThumbStyle::tsOwnerDraw);
    s.SetGrooveStyle(TMMGrooveStyle::gsOwnerDraw);
    TRect thumb, groove;
    bool dragging = true;
    // The thumb handler receives ThumbRect and a false dragging flag, and what it paints appears
    // in the grab.
    s.OnDrawThumb = [&](QObject*, TCanvas& c, const TRect& r, bool drag, bool) {
        thumb = r;
        dragging = drag;
        c.Brush.Color = clFuchsia;
        c.FillRect(r);
    };
    s.OnDrawGroove = [&](QObject*, TCanvas&, const TRect& r) { groove = r; };
    const QImage shot = s.grab().toImage();
    EXPECT_EQ(thumb, s.ThumbRect());
    EXPECT_FALSE(dragging);
    // The groove rectangle spans the whole track in x, 6..206, and rows 19..22 once the 1-pixel
    // bevel is removed from 18..23.
    EXPECT_EQ(groove, Rect(6, 19, 206, 22)); // the groove less its bevel, across the track
    EXPECT_EQ(At(shot, 10, 20), clFuchsia);
}

TEST(MMSlider, PicturesAtTheEndsShortenTheTrack)
{
    TMMSlider s;
    MakeWide(s);
    QImage left(20, 10, QImage::Format_RGB32), right(30, 10, QImage::Format_RGB32);
    left.fill(QColor(0, 0, 255));
    right.fill(QColor(255, 0, 255));
    s.SetPicLeft(left);
    s.SetPicRight(right);
    // The track gives up the pictures' widths: 6 + 20 = 26 on the left and 206 - 30 = 176 on the
    // right.
    EXPECT_EQ(s.TrackRect(), Rect(26, 6, 176, 34));
    s.SetPosition(100);
    EXPECT_EQ(s.ThumbRect().Right, 176);
    const QImage shot = s.grab().toImage();
    // The 10-high pictures are centred in the 28-high track, (28 - 10) / 2 = 9, so they fill rows
    // 15..24. Row 14 keeps the face, the left picture covers columns 6..25, and the right one
    // 176..205.
    EXPECT_EQ(At(shot, 6, 20), clBlue);     // the left picture, centred across
    EXPECT_EQ(At(shot, 25, 15), clBlue);
    EXPECT_EQ(At(shot, 10, 14), ColorToRGB(clBtnFace));
    EXPECT_EQ(At(shot, 176, 20), clFuchsia); // the right one after the track
    EXPECT_EQ(At(shot, 205, 24), clFuchsia);

    // Vertical, the pictures' heights of 10 come off the top and bottom: 6 + 10 = 16 and 206 - 10
    // = 196.
    s.resize(40, 212); // vertical: taken off the top and the bottom
    EXPECT_EQ(s.TrackRect(), Rect(6, 16, 34, 196));
}

TEST(MMSlider, PointerEnteringAndLeaving)
{
    TMMSlider s;
    std::string log;
    s.OnMouseEnter = [&](QObject*) { log += "enter;"; };
    s.OnMouseLeave = [&](QObject*) { log += "leave;"; };
    // Enter and leave each fire their own handler, in the order they arrive.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&s, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&s, &leave);
    EXPECT_EQ(log, "enter;leave;");
}

TEST(MMScale, TicksAndTheirPlaces)
{
    TMMScale scale;
    // Tick i of 10 gaps over 189 pixels lies at i * 18.9. Tick 1 is placed at 19 horizontally but
    // 18 vertically, while the half 94.5 at tick 5 becomes 94 either way.
    struct { int i; bool horizontal; int want; } ticks[] = {
        {0, true, 0}, {1, true, 19}, {1, false, 18}, {5, true, 94}, {5, false, 94}, {10, true, 189},
    };
    for (const auto& t : ticks)
        EXPECT_EQ(scale.TickOffset(t.i, 189, t.horizontal), t.want) << t.i << " " << t.horizontal;
    // Every fifth tick from 0 gets the full size 7, the rest 3.
    EXPECT_EQ(scale.TickLength(0), 7);
    EXPECT_EQ(scale.TickLength(3), 3);
    EXPECT_EQ(scale.TickLength(5), 7);
    // Settings are raised to a floor: TickCount to 2, EnlargeEvery to 1, Size to 1.
    scale.SetTickCount(1);
    EXPECT_EQ(scale.TickCount(), 2);
    scale.SetEnlargeEvery(0);
    EXPECT_EQ(scale.EnlargeEvery(), 1);
    scale.SetSize(-4);
    EXPECT_EQ(scale.Size(), 1);

    try {
        // A null canvas throws EMMScaleError before anything is drawn.
        scale.Draw(nullptr, Rect(0, 0, 10, 10), TMMScaleSide::BelowOrRight);
        FAIL() << "no error without a canvas";
    } catch (const EMMScaleError& e) {
        EXPECT_STREQ(e.what(), "Canvas needed for this operation");
    }
}

TEST(MMScale, DrawnBelowTheGrooveUnderTheThumbCentres)
{
    TMMSlider s;
    MakeWide(s);
    // A visible scale below the track moves the thumb to the track's top, 6, and the scale's ticks
    // grow up from its bottom row.
    s.Scale().SetVisible(true); // origin outer: the ticks grow up from the far edge
    s.Scale().SetColor(clRed);
    const QImage shot = s.grab().toImage();
    // Thumb at the top of the track, groove rows 15..19, scale rows 30..36.
    EXPECT_EQ(s.ThumbRect().Top, 6);
    // Ticks run from the thumb centre at position 0 (6 + 5) to the centre at the maximum (6 + 189
    // + 5). A long tick climbs 7 rows, up to bottom - 6, a short one 3 rows, up to bottom - 2, and
    // tick 1 at 18.9 is drawn at column +19.
    const int first = 6 + 5, last = 6 + 189 + 5, bottom = 20 + 10 + 7 - 1;
    EXPECT_EQ(At(shot, first, bottom), clRed);       // the connecting line
    EXPECT_EQ(At(shot, first + 50, bottom), clRed);
    EXPECT_EQ(At(shot, first, bottom - 6), clRed);   // a long tick
    EXPECT_EQ(At(shot, first + 19, bottom - 2), clRed); // a short tick at 18.9
    EXPECT_NE(At(shot, first + 19, bottom - 3), clRed);
    EXPECT_NE(At(shot, first + 18, bottom - 2), clRed);
    EXPECT_EQ(At(shot, last, bottom - 6), clRed);
    EXPECT_NE(At(shot, last + 1, bottom), clRed);
}

TEST(TBitmapCache, SharesOneBitmapPerSize)
{
    // Bitmaps are shared by exact width and height, so 33 by 17 and 17 by 33 are different
    // entries.
    TBitmap* a = TBitmapCache::Acquire(33, 17);
    TBitmap* b = TBitmapCache::Acquire(33, 17);
    TBitmap* c = TBitmapCache::Acquire(17, 33);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(TBitmapCache::UseCount(33, 17), 2);
    // Release takes the pointer by reference, nulls it and drops the use count, while the other
    // holder's bitmap stays valid.
    TBitmapCache::Release(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(TBitmapCache::UseCount(33, 17), 1);
    EXPECT_EQ(b->Width(), 33);
    TBitmapCache::Release(b);
    EXPECT_EQ(TBitmapCache::UseCount(33, 17), 0);
    TBitmapCache::Release(c);
    // Releasing a pointer already nulled changes nothing.
    TBitmapCache::Release(c); // already released: nothing
    EXPECT_EQ(TBitmapCache::UseCount(17, 33), 0);
}
