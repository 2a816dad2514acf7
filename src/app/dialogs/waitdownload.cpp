/*
 * Shows a looping progress bar: showing the form resets the bar to 0 and starts the timer, hiding
 * the form stops the timer, and each tick moves the bar one step.
 */
#include "app/dialogs/waitdownload.h"

namespace orv {

using namespace gui;

void Twaitdownload::BuildForm()
{
    setObjectName("waitdownload");
    SetCaption("Downloading...");
    resize(320, 90);
    MessageLabel = Named(new TLabel(this, "Downloading Webcam List - Please wait...."), "MessageLabel");
    MessageLabel->setGeometry(12, 12, 296, 20);
    ProgressBar1 = Named(new TProgressBar(this, 0, 100), "ProgressBar1");
    ProgressBar1->setGeometry(12, 44, 296, 20);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(kStepMs);
    Timer1.SetOnTimer([this] { Timer1Timer(); });
    OnShow = [this](QObject* s) { FormShow(s); };
    OnHide = [this](QObject* s) { FormHide(s); };
}

void Twaitdownload::FormShow(QObject*)
{
    ProgressBar1->SetPosition(0);
    Timer1.SetEnabled(true);
}

void Twaitdownload::FormHide(QObject*) { Timer1.SetEnabled(false); }

void Twaitdownload::Timer1Timer()
{
    const int next = ProgressBar1->Position() + 1;
    // Past Max the bar returns to 0: with Max 100, the tick after 100 shows 0, so a full sweep
    // takes 101 ticks, about 40 s.
    ProgressBar1->SetPosition(next > ProgressBar1->Max() ? 0 : next);
}

} // namespace orv
