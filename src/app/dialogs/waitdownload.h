// "Downloading...": a progress bar that moves on every 400 ms while the
// window shows, starting again from 0 at its end. Created with the other
// forms; no command opens it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"
#include "platform/ttimer.h"

namespace orv {

class Twaitdownload : public gui::TForm {
public:
    static constexpr uint32_t kStepMs = 400;

    void BuildForm() override;

    void FormShow(QObject* sender);
    void FormHide(QObject* sender);
    void Timer1Timer();

    gui::TLabel* MessageLabel = nullptr;
    gui::TProgressBar* ProgressBar1 = nullptr;
    TTimer Timer1;
};

} // namespace orv
