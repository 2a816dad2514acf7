// The library's base classes: update brackets that fire once, a bevel whose
// width and painting follow its thirteen values, and a control framed by it.
#include "media/mm_bevel.h"
#include "media/mm_component.h"
#include "media/mm_control.h"
#include "media/mm_object.h"

#include <gtest/gtest.h>

#include <string>

using namespace orv::media;
using namespace orv::gui;

namespace {
// Appends one word per notification; attach replaces any handlers the object already had.
struct Recorder {
    std::string log;
    void attach(TMMObject& o)
    {
        o.OnChanging = [this](TMMObject*) { log += "changing;"; };
        o.OnChange = [this](TMMObject*) { log += "change;"; };
    }
};
} // namespace

TEST(MMObject, NestedUpdatesFireOnceEach)
{
    TMMBevel b;
    Recorder r;
    r.attach(b);
    // Two brackets deep: the change gives OnChanging at once, but OnChange waits until the count
    // is back to 0.
    b.BeginUpdate();
    b.BeginUpdate();
    b.SetBorderWidth(3);
    EXPECT_EQ(r.log, "changing;");
    b.EndUpdate();
    // After one EndUpdate the count is still 1, so nothing more fires.
    EXPECT_EQ(r.log, "changing;");
    b.EndUpdate();
    EXPECT_EQ(r.log, "changing;change;");
    EXPECT_EQ(b.UpdateCount(), 0);
}

TEST(MMObject, AChangeOutsideAnUpdateFiresAtOnceAndTheSameValueNot)
{
    TMMBevel b;
    Recorder r;
    r.attach(b);
    // Outside a bracket, only OnChange is logged; no OnChanging appears.
    b.SetBevelOuterWidth(2);
    EXPECT_EQ(r.log, "change;");
    // Setting the same value again sends no notification.
    b.SetBevelOuterWidth(2);
    EXPECT_EQ(r.log, "change;");
}

TEST(MMBevel, DefaultsAndAssignCopiesAllValuesWithOneNotification)
{
    TMMBevel a;
    EXPECT_EQ(a.BevelInner(), TBevelCut::bvNone);
    EXPECT_EQ(a.BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(a.BevelInnerWidth(), 1);
    EXPECT_EQ(a.BevelOuterWidth(), 1);
    EXPECT_EQ(a.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(a.BorderWidth(), 0);
    EXPECT_EQ(a.BorderSpace(), 0);
    EXPECT_EQ(a.BorderColor(), clBtnFace);
    EXPECT_EQ(a.BorderSpaceColor(), clBlack);
    EXPECT_EQ(a.InnerLightColor(), clBtnHighlight);
    EXPECT_EQ(a.InnerShadowColor(), clBtnShadow);
    EXPECT_EQ(a.OuterLightColor(), clBtnHighlight);
    EXPECT_EQ(a.OuterShadowColor(), clBtnShadow);

    TMMBevel src;
    src.SetBevelInner(TBevelCut::bvRaised);
    src.SetBevelOuter(TBevelCut::bvRaised);
    src.SetBevelInnerWidth(2);
    src.SetBevelOuterWidth(3);
    src.SetBorderStyle(TBorderStyle::bsSingle);
    src.SetBorderWidth(4);
    src.SetBorderSpace(5);
    src.SetBorderColor(clRed);
    src.SetBorderSpaceColor(clBlue);
    src.SetInnerLightColor(clLime);
    src.SetInnerShadowColor(clNavy);
    src.SetOuterLightColor(clYellow);
    src.SetOuterShadowColor(clPurple);

    Recorder r;
    r.attach(a);
    // Assign takes all thirteen values inside one bracket: one OnChanging and one OnChange,
    // however many values differ.
    a.Assign(src);
    EXPECT_EQ(r.log, "changing;change;");
    EXPECT_EQ(a.BevelInner(), TBevelCut::bvRaised);
    EXPECT_EQ(a.BevelOuter(), TBevelCut::bvRaised);
    EXPECT_EQ(a.BevelInnerWidth(), 2);
    EXPECT_EQ(a.BevelOuterWidth(), 3);
    EXPECT_EQ(a.BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_EQ(a.BorderWidth(), 4);
    EXPECT_EQ(a.BorderSpace(), 5);
    EXPECT_EQ(a.BorderColor(), clRed);
    EXPECT_EQ(a.BorderSpaceColor(), clBlue);
    EXPECT_EQ(a.InnerLightColor(), clLime);
    EXPECT_EQ(a.InnerShadowColor(), clNavy);
    EXPECT_EQ(a.OuterLightColor(), clYellow);
    EXPECT_EQ(a.OuterShadowColor(), clPurple);
}

TEST(MMBevel, WidthCountsEveryPartThatIsDrawn)
{
    struct {
        TBevelCut outer, inner;
        int outerW, innerW, border, space;
        TBorderStyle style;
        int want;
    } cases[] = {
        {TBevelCut::bvLowered, TBevelCut::bvNone, 1, 1, 5, 0, TBorderStyle::bsNone, 6},
        {TBevelCut::bvLowered, TBevelCut::bvNone, 1, 1, 5, 0, TBorderStyle::bsSingle, 7},
        {TBevelCut::bvNone, TBevelCut::bvNone, 4, 4, 0, 0, TBorderStyle::bsNone, 0},
        {TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 3, 1, 2, TBorderStyle::bsNone, 8},
        {TBevelCut::bvNone, TBevelCut::bvRaised, 9, 3, 0, 1, TBorderStyle::bsSingle, 5},
    };
    // Worked: lowered 1 + border 5 gives 6, and bsSingle adds 1 for 7. Raised 2 + lowered 3 +
    // border 1 + space 2 gives 8. With both cuts bvNone their widths count for nothing, so the
    // outer 9 in the last case is ignored: inner 3 + space 1 + single 1 gives 5.
    for (const auto& c : cases) {
        TMMBevel b;
        b.SetBevelOuter(c.outer);
        b.SetBevelInner(c.inner);
        b.SetBevelOuterWidth(c.outerW);
        b.SetBevelInnerWidth(c.innerW);
        b.SetBorderWidth(c.border);
        b.SetBorderSpace(c.space);
        b.SetBorderStyle(c.style);
        EXPECT_EQ(b.TotalWidth(), c.want) << static_cast<int>(c.outer) << "/" << static_cast<int>(c.inner) << " "
                                          << c.outerW << "," << c.innerW << "," << c.border << "," << c.space;
    }
}

TEST(MMBevel, PaintsFromTheOutsideIn)
{
    TMMBevel b;
    b.SetBorderStyle(TBorderStyle::bsSingle);
    b.SetBevelOuter(TBevelCut::bvLowered);
    b.SetBorderWidth(2);
    b.SetBorderColor(clRed);
    b.SetBevelInner(TBevelCut::bvRaised);
    b.SetBorderSpace(1);
    b.SetBorderSpaceColor(clBlue);

    TBitmap bmp(20, 20);
    TCanvas& c = bmp.Canvas();
    c.Brush.Color = clLime;
    c.FillRect(Rect(0, 0, 20, 20));
    const TRect inner = b.Paint(c, Rect(0, 0, 20, 20), true);
    EXPECT_EQ(inner, Rect(6, 6, 14, 14));
    // One row across the middle: the left half is the top-left colours, the
    // right half the bottom-right ones.
    const TColor left[] = {clBlack, ColorToRGB(clBtnShadow), clRed, clRed, ColorToRGB(clBtnHighlight), clBlue, clLime};
    const TColor right[] = {clBlack, ColorToRGB(clBtnHighlight), clRed, clRed, ColorToRGB(clBtnShadow), clBlue, clLime};
    // Right and bottom edges are exclusive, so 19 - i walks inwards from the last pixel, mirroring
    // i.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(c.Pixel(i, 10), left[i]) << "x=" << i;
        EXPECT_EQ(c.Pixel(19 - i, 10), right[i]) << "x=" << 19 - i;
        EXPECT_EQ(c.Pixel(10, i), left[i]) << "y=" << i;
        EXPECT_EQ(c.Pixel(10, 19 - i), right[i]) << "y=" << 19 - i;
    }

    // Without filling, the border is skipped and keeps what was there.
    c.Brush.Color = clLime;
    c.FillRect(Rect(0, 0, 20, 20));
    // Walking in from the left: pixels 2 and 3 are the border band and keep the lime, while the
    // inner bevel at 4 is still painted.
    EXPECT_EQ(b.Paint(c, Rect(0, 0, 20, 20), false), Rect(6, 6, 14, 14));
    EXPECT_EQ(c.Pixel(2, 10), clLime);
    EXPECT_EQ(c.Pixel(3, 10), clLime);
    EXPECT_EQ(c.Pixel(4, 10), ColorToRGB(clBtnHighlight));
}

TEST(MMCustomControl, ClientAreaIsInsideTheBevelAndThePaintFillsIt)
{
    TMMCustomControl control;
    control.resize(200, 40);
    control.Bevel().SetBorderWidth(5);
    // The default bevel is lowered 1, plus a border of 5, giving 6 per side: 200 - 12 and 40 - 12.
    EXPECT_EQ(control.ClientRect(), Rect(6, 6, 194, 34)); // 12 pixels narrower and lower

    TMMBevel other;
    other.SetBevelOuter(TBevelCut::bvNone);
    other.SetBorderWidth(2);
    other.SetBorderColor(clRed);
    // SetBevel copies the values: outer bvNone and a border of 2 give 2 per side.
    control.SetBevel(other);
    EXPECT_EQ(control.Bevel().BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(control.ClientRect(), Rect(2, 2, 198, 38));

    control.SetColor(clAqua);
    const QImage shot = control.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(200, 40));
    // The border covers pixels 0 and 1 of each side; the client colour starts at 2 and ends at 197
    // and 37, the edges 198 and 38 being exclusive.
    EXPECT_EQ(FromQColor(shot.pixelColor(0, 0)), clRed);
    EXPECT_EQ(FromQColor(shot.pixelColor(1, 20)), clRed);
    EXPECT_EQ(FromQColor(shot.pixelColor(2, 20)), clAqua);
    EXPECT_EQ(FromQColor(shot.pixelColor(197, 37)), clAqua);
    EXPECT_EQ(FromQColor(shot.pixelColor(198, 38)), clRed);
}

TEST(MMComponent, DesignModeReachesTheChildren)
{
    TMMNonVisualComponent owner;
    auto* child = new TMMNonVisualComponent(&owner);
    QObject plain(&owner);
    // Its parent is a plain QObject, yet design mode still reaches it through that parent.
    auto* grandchild = new TMMNonVisualComponent(&plain);
    EXPECT_FALSE(child->Designing());

    owner.SetDesigning(true);
    EXPECT_TRUE(owner.Designing());
    EXPECT_TRUE(child->Designing());
    EXPECT_TRUE(grandchild->Designing());
    // A component made under an owner in design mode starts in it.
    auto* late = new TMMNonVisualComponent(&owner);
    EXPECT_TRUE(late->Designing());

    // Turning design mode off also reaches components that were made while it was on.
    owner.SetDesigning(false);
    EXPECT_FALSE(child->Designing());
    EXPECT_FALSE(late->Designing());
}

TEST(MMBevel, ABandOfOneColourIsTheSamePixelsAsItsRingsOneByOne)
{
    // Rings of one colour are filled as a band at once; the pixels and the
    // pen position must be those of the rings drawn line by line, also where
    // the rings run out before the width does.
    struct Case {
        TRect r;
        int width;
    };
    // Several cases are thinner than twice their width: a 1×1 rect with width 2, a height of 2
    // with width 3, and a width of 3 with width 4. There the rings run out before the width does.
    const Case cases[] = {
        {Rect(2, 3, 18, 15), 2}, {Rect(1, 1, 19, 19), 5}, {Rect(4, 2, 7, 17), 4},
        {Rect(3, 3, 13, 5), 3},  {Rect(5, 5, 6, 6), 2},   {Rect(0, 0, 20, 20), 10},
    };
    for (const Case& k : cases) {
        TBitmap banded(20, 20), rings(20, 20);
        for (TBitmap* b : {&banded, &rings}) {
            b->Canvas().Brush.Color = clLime;
            b->Canvas().FillRect(Rect(0, 0, 20, 20));
        }
        // The band version is drawn in one call; the reference draws the same frame ring by ring,
        // shrinking by 1 each time.
        const TRect inner = Frame3D(banded.Canvas(), k.r, clRed, clRed, k.width);
        TRect r = k.r;
        for (int i = 0; i < k.width; ++i) {
            rings.Canvas().Frame3D(r, clRed, clRed);
            r = Shrink(r, 1);
        }
        // After width shrinks the rect can be inverted; the band version must return exactly that
        // rect.
        EXPECT_EQ(inner, r);
        EXPECT_EQ(banded.Canvas().PenPos().X, rings.Canvas().PenPos().X);
        EXPECT_EQ(banded.Canvas().PenPos().Y, rings.Canvas().PenPos().Y);
        // The band fill may change the brush, but it must put the lime back.
        EXPECT_EQ(banded.Canvas().Brush.Color, clLime); // the brush is given back
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(banded.Canvas().Pixel(x, y), rings.Canvas().Pixel(x, y))
                    << "ring " << k.r.Left << "," << k.r.Top << " width " << k.width << " at " << x << "," << y;
    }
}
