// Commands for the whole host: picture polling of every camera (Monitoring),
// alarms, the host's schedule timer, Start All and Stop All.
//
// A host-wide command waits on the manager's one command port while every
// other message runs, so a second one can arrive during the wait (F4 twice,
// the Stop All repeat, a click on Alarms): it is ignored, and a check-style
// button is put back as it was.
#include "app/main/button_images.h"
#include "app/main/orvmain.h"
#include "gui/cursor.h"
#include "remote/messages/messages.h"

namespace orv {

using namespace gui;

namespace {
// The hourglass for as long as a command waits, the arrow afterwards.
struct HourGlass {
    HourGlass() { SetScreenCursor(TCursor::crHourGlass); }
    ~HourGlass() { SetScreenCursor(TCursor::crDefault); }
};
} // namespace

void Torvmain::beginCommand() { lastShiftState_ = 0; }

bool Torvmain::hostCommandWaits() const { return manager_ && manager_->CommandBusy(); }

void Torvmain::runToggle(TToolButton* button, bool hostCommand, const std::function<void()>& command)
{
    // The button flipped before its click; a command that does not go ahead
    // (wrong password, a command still waiting) leaves it as it was.
    bool done = false;
    struct Restore {
        TToolButton* button;
        bool& done;
        ~Restore()
        {
            if (!done)
                button->SetDown(!button->Down());
        }
    } restore{button, done};
    beginCommand();
    if (hostCommand && hostCommandWaits())
        return;
    command();
    done = true;
}

void Torvmain::allmonbtnClick(QObject*)
{
    runToggle(allmonbtn, false, [this] {
        ConfirmActionPassword();
        const bool on = allmonbtn->Down();
        setMonitoringShown(on);
        moncambtn->SetDown(on);
        if (!manager_)
            return;
        if (on)
            manager_->ActivateAll();
        else
            manager_->DeactivateAll();
    });
}

void Torvmain::setAlarmsShown(bool on)
{
    alarmbtn->SetCaption(LoadResString(on ? msg::AlarmsOn : msg::AlarmsOff));
    alarmbtn->SetImageIndex(on ? ButtonImage::AlarmsOn : ButtonImage::AlarmsOff);
}

void Torvmain::setTimerShown(bool on)
{
    ToolButton1->SetCaption(LoadResString(on ? msg::TimerOn : msg::TimerOff));
    ToolButton1->SetImageIndex(on ? ButtonImage::TimerOn : ButtonImage::TimerOff);
}

void Torvmain::alarmbtnClick(QObject*)
{
    runToggle(alarmbtn, true, [this] {
        ConfirmAdminPassword();
        const bool on = alarmbtn->Down();
        setAlarmsShown(on);
        if (manager_)
            manager_->SetAlarms(on);
    });
}

void Torvmain::EnableAlarms1Click(QObject*)
{
    beginCommand();
    if (!alarmbtn->isEnabled() || hostCommandWaits())
        return;
    ConfirmActionPassword();
    // As the menu always did: it acts only when the button already shows on.
    if (!alarmbtn->Down())
        return;
    setAlarmsShown(true);
    if (manager_)
        manager_->SetAlarms(true);
}

void Torvmain::DisableAlarms1Click(QObject*)
{
    beginCommand();
    if (!alarmbtn->isEnabled() || hostCommandWaits())
        return;
    ConfirmActionPassword();
    if (alarmbtn->Down())
        return;
    setAlarmsShown(false);
    if (manager_)
        manager_->SetAlarms(false);
}

void Torvmain::ToolButton1Click(QObject*)
{
    runToggle(ToolButton1, true, [this] {
        ConfirmAdminPassword();
        const bool on = ToolButton1->Down();
        setTimerShown(on);
        if (manager_)
            manager_->SetTimer(on);
    });
}

void Torvmain::ToolButton8Click(QObject*)
{
    beginCommand();
    if (hostCommandWaits())
        return;
    ConfirmActionPassword();
    if (!manager_ || manager_->GetCount() < 1)
        return;
    {
        HourGlass wait;
        manager_->StartAll();
    }
    UpdateCameraStatus();
}

void Torvmain::ToolButton9Click(QObject*)
{
    beginCommand();
    if (hostCommandWaits())
        return;
    ConfirmActionPassword();
    if (!manager_ || manager_->GetCount() < 1) {
        ShowMessage(LoadResString(msg::NoCamerasToStop));
        return;
    }
    if (manager_->GetRunningCount() > 0) {
        HourGlass wait;
        manager_->StopAll();
        ToolButton9->SetImageIndex(ButtonImage::StopAll);
    }
    UpdateCameraStatus();
    // Cameras that still report running are stopped again (stopbtntimer).
    stopbtntimer.SetEnabled(true);
}

void Torvmain::StartSelectedCameras1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
}

void Torvmain::StopSelectedCameras1Click(QObject*)
{
    beginCommand();
    ConfirmActionPassword();
}

} // namespace orv
