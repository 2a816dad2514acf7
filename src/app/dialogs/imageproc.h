// "Image Enhancer": two sliders, "Cutoff" and "Depth" (1..40), that write
// the caller's two enhancer values at once and tell the owner, which redraws
// the picture. Shown beside the main window, not modally; "Close" hides it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"

#include <cstdint>

namespace orv {

class Timageproc : public gui::TForm {
public:
    static constexpr int kMinValue = 1, kMaxValue = 40, kDefaultValue = 3;

    void BuildForm() override;

    // Starts the sliders at the two values and shows the window; each slider
    // change writes its value back at once, then runs OnChange. The values
    // must outlive the window's use of them (the caller owns both).
    void Setup(int16_t& cutoff, int16_t& depth);

    // Unbinds the values and the notification and hides the window, when it
    // is bound to this cutoff value (a window bound to another owner's values
    // is left as it is).
    void Detach(const int16_t& cutoff);

    void CutoffBarChange(QObject* sender);
    void DepthBarChange(QObject* sender);

    // The owner's change notification.
    gui::TNotifyEvent OnChange;

    gui::TTrackBar* CutoffBar = nullptr;
    gui::TTrackBar* DepthBar = nullptr;
    gui::TButton* CloseBtn = nullptr;

private:
    int16_t* cutoff_ = nullptr;
    int16_t* depth_ = nullptr;
};

} // namespace orv
