/*
 * Builds the motion-detection settings form: a caption label and a track bar for each of three
 * settings, plus OK and Cancel buttons. A table drives a single loop that creates, ranges and
 * places each label and bar pair 40 pixels apart.
 */
#include "app/dialogs/motionsettings.h"

namespace orv {

using namespace gui;

void Tmotionsettings::BuildForm()
{
    setObjectName("motionsettings");
    SetCaption("Motion Detection Settings");
    resize(360, 180);
    struct Slider {
        TTrackBar** bar;
        const char* name;
        const char* caption;
        int minValue, maxValue, position;
    };
    const Slider sliders[] = {
        {&CellSizeBar, "CellSizeBar", "Cell Size", 2, 32, 8},
        {&PercentageBar, "PercentageBar", "Percentage of cells changed", 1, 100, 10},
        {&SensitivityBar, "SensitivityBar", "Sensitivity", 1, 100, 50},
    };
    int y = 10;
    // The tick interval gives about ten ticks per range: 2..32 gives 30/10+1 = 4, and 1..100 gives
    // 99/10+1 = 10.
    for (const Slider& s : sliders) {
        auto* label = new TLabel(this, s.caption);
        label->setGeometry(10, y + 6, 176, 20);
        *s.bar = Named(new TTrackBar(this, s.minValue, s.maxValue), s.name);
        (*s.bar)->setTickInterval((s.maxValue - s.minValue) / 10 + 1);
        (*s.bar)->SetPosition(s.position);
        (*s.bar)->setGeometry(190, y, 160, 30);
        // Binds the label to its bar, so the label's accelerator moves focus to the slider.
        label->SetFocusControl(*s.bar);
        y += 40;
    }
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = mrOk;
    OKBtn->setGeometry(194, 144, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(275, 144, 75, 25);
}

} // namespace orv
