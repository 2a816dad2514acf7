/*
 * Binds the enhancer window's two sliders to two int16_t values that the caller owns. Setup stores
 * pointers to them and shows the window, and each slider change writes its position through its
 * pointer and fires OnChange. Detach clears the pointers and the notification, so later moves
 * write nothing.
 */
#include "app/dialogs/imageproc.h"

namespace orv {

using namespace gui;

void Timageproc::BuildForm()
{
    setObjectName("imageproc");
    SetCaption("Image Enhancer");
    resize(300, 130);
    struct Slider {
        TTrackBar** bar;
        const char* name;
        const char* caption;
        int y;
    };
    // Both sliders share the 1..40 range and start at 3, and each label sits 6 pixels below its
    // slider's top.
    for (const Slider& s : {Slider{&CutoffBar, "CutoffBar", "Cutoff", 12}, Slider{&DepthBar, "DepthBar", "Depth", 52}}) {
        *s.bar = Named(new TTrackBar(this, kMinValue, kMaxValue), s.name);
        (*s.bar)->setTickInterval(5);
        (*s.bar)->SetPosition(kDefaultValue);
        (*s.bar)->setGeometry(70, s.y, 220, 30);
        auto* label = new TLabel(this, s.caption);
        label->SetFocusControl(*s.bar);
        label->setGeometry(10, s.y + 6, 56, 20);
    }
    CutoffBar->OnChange = [this](QObject* s) { CutoffBarChange(s); };
    DepthBar->OnChange = [this](QObject* s) { DepthBarChange(s); };
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    CloseBtn->setGeometry(215, 96, 75, 25);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](QObject*) { hide(); };
}

void Timageproc::Setup(int16_t& cutoff, int16_t& depth)
{
    // A slider that moves to take its value writes back at once, as the
    // user's changes do (a value out of range comes back within it).
    cutoff_ = &cutoff;
    depth_ = &depth;
    CutoffBar->SetPosition(cutoff);
    DepthBar->SetPosition(depth);
    // Reading back after SetPosition catches a clamped value: a cutoff of 50 reads back as 40, and
    // 40 is written to the caller.
    if (CutoffBar->Position() != cutoff)
        CutoffBarChange(CutoffBar);
    if (DepthBar->Position() != depth)
        DepthBarChange(DepthBar);
    show();
    raise();
}

void Timageproc::Detach(const int16_t& cutoff)
{
    // Only the current owner, known by the address of its cutoff value, can unbind the window.
    if (cutoff_ != &cutoff)
        return;
    cutoff_ = nullptr;
    depth_ = nullptr;
    OnChange = {};
    hide();
}

void Timageproc::CutoffBarChange(QObject*)
{
    // While unbound, a slider move changes nothing and fires nothing.
    if (!cutoff_)
        return;
    *cutoff_ = static_cast<int16_t>(CutoffBar->Position());
    Fire(OnChange, this);
}

void Timageproc::DepthBarChange(QObject*)
{
    if (!depth_)
        return;
    *depth_ = static_cast<int16_t>(DepthBar->Position());
    Fire(OnChange, this);
}

} // namespace orv
