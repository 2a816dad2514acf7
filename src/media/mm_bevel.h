// The description of a frame drawn around a control: outer bevel, border,
// inner bevel and border space, from the outside in, with an optional
// 1-pixel single border outside them all.
#pragma once

#include "gui/canvas.h"
#include "gui/color.h"
#include "gui/controls.h"
#include "media/mm_object.h"

namespace orv::media {

using gui::TBevelCut;
enum class TBorderStyle { bsNone, bsSingle };

class TMMBevel : public TMMObject {
public:
    TMMBevel() = default;

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v) { set(bevelInner_, v); }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v) { set(bevelOuter_, v); }
    int32_t BevelInnerWidth() const { return bevelInnerWidth_; }
    void SetBevelInnerWidth(int32_t v) { set(bevelInnerWidth_, v); }
    int32_t BevelOuterWidth() const { return bevelOuterWidth_; }
    void SetBevelOuterWidth(int32_t v) { set(bevelOuterWidth_, v); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v) { set(borderStyle_, v); }
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int32_t v) { set(borderWidth_, v); }
    int32_t BorderSpace() const { return borderSpace_; }
    void SetBorderSpace(int32_t v) { set(borderSpace_, v); }
    gui::TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(gui::TColor v) { set(borderColor_, v); }
    gui::TColor BorderSpaceColor() const { return borderSpaceColor_; }
    void SetBorderSpaceColor(gui::TColor v) { set(borderSpaceColor_, v); }
    gui::TColor InnerLightColor() const { return innerLightColor_; }
    void SetInnerLightColor(gui::TColor v) { set(innerLightColor_, v); }
    gui::TColor InnerShadowColor() const { return innerShadowColor_; }
    void SetInnerShadowColor(gui::TColor v) { set(innerShadowColor_, v); }
    gui::TColor OuterLightColor() const { return outerLightColor_; }
    void SetOuterLightColor(gui::TColor v) { set(outerLightColor_, v); }
    gui::TColor OuterShadowColor() const { return outerShadowColor_; }
    void SetOuterShadowColor(gui::TColor v) { set(outerShadowColor_, v); }

    // Copies all thirteen values inside one BeginUpdate/EndUpdate pair.
    void Assign(const TMMBevel& source);

    // How far the frame reaches in from each side.
    int32_t TotalWidth() const;

    // Paints the frame inside r and returns the rectangle it leaves. Without
    // fillBorder the border is only skipped, not painted.
    gui::TRect Paint(gui::TCanvas& canvas, gui::TRect r, bool fillBorder) const;

private:
    template <class T> void set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Changed(false);
    }

    TBevelCut bevelInner_ = TBevelCut::bvNone;
    TBevelCut bevelOuter_ = TBevelCut::bvLowered;
    int32_t bevelInnerWidth_ = 1;
    int32_t bevelOuterWidth_ = 1;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    int32_t borderWidth_ = 0;
    int32_t borderSpace_ = 0;
    gui::TColor borderColor_ = gui::clBtnFace;
    gui::TColor borderSpaceColor_ = gui::clBlack;
    gui::TColor innerLightColor_ = gui::clBtnHighlight;
    gui::TColor innerShadowColor_ = gui::clBtnShadow;
    gui::TColor outerLightColor_ = gui::clBtnHighlight;
    gui::TColor outerShadowColor_ = gui::clBtnShadow;
};

// A 3-D frame width pixels wide inside r (each ring a Frame3D); returns r
// shrunk by width on every side.
gui::TRect Frame3D(gui::TCanvas& canvas, gui::TRect r, gui::TColor topLeft, gui::TColor bottomRight, int width);

// r shrunk by d on every side.
gui::TRect Shrink(const gui::TRect& r, int d);

} // namespace orv::media
