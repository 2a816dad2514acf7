// The unattended driver of a steps file (ORVRC_STEPS=FILE, see
// steps_file.h): once the main window's start timer has fired, it runs one
// step every 400 ms, waiting while a host command waits, and goes on inside
// the modal dialogs its steps open. Each step acts as the user would: on a
// control that is showing and enabled, of a form that is showing and not
// behind a modal dialog; a control on a page that is not showing makes the
// driver choose that page first, as the user would. A step that cannot act
// says why on stderr ("orvrc: step N: ...") and the next one follows;
// "orvrc: steps: done" ends the run of the file.
#pragma once

#include "app/program/steps_file.h"
#include "gui/services.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class Torvmain;

class StepsDriver : public QObject {
public:
    static constexpr int kStepPauseMs = 400;

    // Lives as a child of the main window.
    StepsDriver(Torvmain& main, std::vector<Step> steps);
    // Puts back the file dialogs it answered (AnswerFileDialogs).
    ~StepsDriver() override;

    // From now on the file and folder dialogs take the path a "file" step
    // queued, and ask as before when none is.
    void AnswerFileDialogs();

    // The path a "file" step queued for the next file dialog, or "" (the
    // dialog is then cancelled).
    std::string TakeQueuedFile();

    // Runs one step at once, wherever the run is (tests); false with why
    // when it could not act.
    bool Run(const Step& step, std::string& why);

private:
    void schedule(int ms);
    void tick();
    bool ready() const;

    QPointer<Torvmain> main_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool started_ = false;
    std::deque<std::string> files_;
    std::unique_ptr<gui::GuiServices> before_; // the dialogs in force before AnswerFileDialogs
};

// Reads ORVRC_STEPS when set and starts its driver on the main window;
// returns it (null without the switch). Parse errors go to stderr.
StepsDriver* ArmStepsDriver(Torvmain& main);

} // namespace orv
