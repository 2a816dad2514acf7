#include "media/mm_bevel.h"

namespace orv::media {

using gui::TRect;

TRect Shrink(const TRect& r, int d) { return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d}; }

TRect Frame3D(gui::TCanvas& canvas, TRect r, gui::TColor topLeft, gui::TColor bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        canvas.Frame3D(r, topLeft, bottomRight);
        r = Shrink(r, 1);
    }
    return r;
}

void TMMBevel::Assign(const TMMBevel& source)
{
    if (&source == this)
        return;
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
    auto bevel = [&](TBevelCut cut, gui::TColor light, gui::TColor shadow, int width) {
        if (cut == TBevelCut::bvLowered)
            r = Frame3D(canvas, r, shadow, light, width);
        else if (cut == TBevelCut::bvRaised)
            r = Frame3D(canvas, r, light, shadow, width);
    };
    if (borderStyle_ == TBorderStyle::bsSingle)
        r = Frame3D(canvas, r, gui::clWindowFrame, gui::clWindowFrame, 1);
    bevel(bevelOuter_, outerLightColor_, outerShadowColor_, bevelOuterWidth_);
    if (fillBorder)
        r = Frame3D(canvas, r, borderColor_, borderColor_, borderWidth_);
    else
        r = Shrink(r, borderWidth_);
    bevel(bevelInner_, innerLightColor_, innerShadowColor_, bevelInnerWidth_);
    r = Frame3D(canvas, r, borderSpaceColor_, borderSpaceColor_, borderSpace_);
    return r;
}

} // namespace orv::media
