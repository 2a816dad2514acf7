/*
 * Paints a TMMBevel frame by shrinking a rectangle band by band from the outside in. Every band
 * goes through Frame3D, which draws one canvas Frame3D ring per pixel of width. When both colours
 * match, it fills the whole band at once instead. Setters fire a change only when their value
 * differs, and Assign batches them so that observers see a single change.
 */
#include "media/mm_bevel.h"

namespace orv::media {

using gui::TRect;

// There is no clamping, so a large d gives an inverted rectangle: {0,0,10,10} shrunk by 6 is
// {6,6,4,4}.
TRect Shrink(const TRect& r, int d) { return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d}; }

namespace {
// Rings of one colour, `width` of them inside r: together they are the band
// between r and r shrunk by `width` (all of r when that is empty), filled at
// once instead of line by line. The pen is left where the last ring's lines
// leave it.
TRect FillBand(gui::TCanvas& canvas, const TRect& r, gui::TColor colour, int width)
{
    const TRect inner = Shrink(r, width);
    const gui::TBrush saved = canvas.Brush;
    canvas.Brush.Color = colour;
    canvas.Brush.Style = gui::TBrushStyle::bsSolid;
    if (inner.IsEmpty()) {
        canvas.FillRect(r);
    } else {
        // Four strips cover the band without overlap: full-width top and bottom, then the sides
        // between them. For r {0,0,10,10} and width 2 they are {0,0,10,2}, {0,8,10,10}, {0,2,2,8}
        // and {8,2,10,8}.
        canvas.FillRect({r.Left, r.Top, r.Right, inner.Top});
        canvas.FillRect({r.Left, inner.Bottom, r.Right, r.Bottom});
        canvas.FillRect({r.Left, inner.Top, inner.Left, inner.Bottom});
        canvas.FillRect({inner.Right, inner.Top, r.Right, inner.Bottom});
    }
    canvas.Brush = saved;
    TRect last = r;
    // The last ring is r shrunk by width - 1, or by the last shrink that is still non-empty. The
    // pen goes one pixel left of it and one pixel above its bottom.
    for (int i = 1; i < width && !Shrink(r, i).IsEmpty(); ++i)
        last = Shrink(r, i);
    canvas.MoveTo(last.Left - 1, last.Bottom - 1);
    return inner;
}
} // namespace

TRect Frame3D(gui::TCanvas& canvas, TRect r, gui::TColor topLeft, gui::TColor bottomRight, int width)
{
    // The shortcut applies only when a single fill colour can stand for both edges and there is
    // more than one ring. Both paths return r shrunk by width.
    if (topLeft == bottomRight && width > 1 && !r.IsEmpty())
        return FillBand(canvas, r, topLeft, width);
    for (int i = 0; i < width; ++i) {
        canvas.Frame3D(r, topLeft, bottomRight);
        r = Shrink(r, 1);
    }
    return r;
}

void TMMBevel::Assign(const TMMBevel& source)
{
    // Self-assignment returns before BeginUpdate, so it fires no notification.
    if (&source == this)
        return;
    // Setter changes are held back while the update runs. EndUpdate then fires OnChange once, even
    // when no value differed.
    BeginUpdate();
    SetBevelInner(source.bevelInner_);
    SetBevelOuter(source.bevelOuter_);
    SetBevelInnerWidth(source.bevelInnerWidth_);
    SetBevelOuterWidth(source.bevelOuterWidth_);
    SetBorderStyle(source.borderStyle_);
    SetBorderWidth(source.borderWidth_);
    SetBorderSpace(source.borderSpace_);
    SetBorderColor(source.borderColor_);
    SetBorderSpaceColor(source.borderSpaceColor_);
    SetInnerLightColor(source.innerLightColor_);
    SetInnerShadowColor(source.innerShadowColor_);
    SetOuterLightColor(source.outerLightColor_);
    SetOuterShadowColor(source.outerShadowColor_);
    EndUpdate();
}

int32_t TMMBevel::TotalWidth() const
{
    // Example: a single border, an outer bevel of 1, a border of 2, no inner bevel and a space of
    // 1 give 1 + 1 + 2 + 1 = 5.
    int32_t w = borderWidth_ + borderSpace_;
    if (bevelOuter_ != TBevelCut::bvNone)
        w += bevelOuterWidth_;
    if (bevelInner_ != TBevelCut::bvNone)
        w += bevelInnerWidth_;
    if (borderStyle_ == TBorderStyle::bsSingle)
        w += 1;
    return w;
}

TRect TMMBevel::Paint(gui::TCanvas& canvas, TRect r, bool fillBorder) const
{
    // The lambda reassigns the captured r. A lowered cut swaps the colours so the shadow lands
    // top-left, and any other cut draws nothing and leaves r as it is.
    auto bevel = [&](TBevelCut cut, gui::TColor light, gui::TColor shadow, int width) {
        if (cut == TBevelCut::bvLowered)
            r = Frame3D(canvas, r, shadow, light, width);
        else if (cut == TBevelCut::bvRaised)
            r = Frame3D(canvas, r, light, shadow, width);
    };
    if (borderStyle_ == TBorderStyle::bsSingle)
        r = Frame3D(canvas, r, gui::clWindowFrame, gui::clWindowFrame, 1);
    bevel(bevelOuter_, outerLightColor_, outerShadowColor_, bevelOuterWidth_);
    // Both branches shrink r by borderWidth_, so fillBorder changes what is drawn but not the
    // rectangle returned.
    if (fillBorder)
        r = Frame3D(canvas, r, borderColor_, borderColor_, borderWidth_);
    else
        r = Shrink(r, borderWidth_);
    bevel(bevelInner_, innerLightColor_, innerShadowColor_, bevelInnerWidth_);
    r = Frame3D(canvas, r, borderSpaceColor_, borderSpaceColor_, borderSpace_);
    return r;
}

} // namespace orv::media
