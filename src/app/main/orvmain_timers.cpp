// The command timers: the overall frames-per-second figure (autotunetimer,
// every 3 s), the Stop All button's picture (Timer4, every 0.5 s) and Stop
// All repeated while cameras still run (stopbtntimer, 2 s after Stop All).
#include "app/main/button_images.h"
#include "app/main/orvmain.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

void Torvmain::SetFrameRateClock(std::function<double()> clock) { frameRate_.SetClock(std::move(clock)); }

void Torvmain::autotunetimerTimer()
{
    autotunetimer.SetEnabled(false);
    // On again however the tick ends.
    struct Rearm {
        TTimer& timer;
        ~Rearm() { timer.SetEnabled(true); }
    } rearm{autotunetimer};
    // The count restarts at every sample, shown or not, so checking the
    // menu item shows the rate of the last three seconds at the next tick.
    const std::optional<double> rate = frameRate_.Sample(frameCounter_);
    if (rate && OverallFramesPerSecOFPS1->Checked())
        OfpsLabel->SetCaption(FormatGeneral3(*rate) + LoadResString(msg::OfpsLabel));
}

void Torvmain::Timer4Timer()
{
    if (!manager_)
        return;
    const int image = manager_->GetRunningCount() > 0 ? ButtonImage::StopAllRunning : ButtonImage::StopAll;
    if (ToolButton9->ImageIndex() != image)
        ToolButton9->SetImageIndex(image);
}

void Torvmain::stopbtntimerTimer()
{
    stopbtntimer.SetEnabled(false);
    if (manager_ && manager_->GetRunningCount() > 0)
        ToolButton9Click(ToolButton9);
    ToolButton9->SetImageIndex(ButtonImage::StopAll);
}

} // namespace orv
