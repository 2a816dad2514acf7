// The services the forms reach outside themselves: message boxes, modal
// dialogs, the shell, the clock, the screen's colour depth, the splash pause.
// Each is a replaceable function, so that tests run headless and nothing
// blocks: a test installs its own answers with ScopedServices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::gui {

class TForm;

// Modal results (the values the forms compare with).
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets of a message box (bits).
enum TMsgDlgButton : unsigned {
    mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
};

struct MessageRequest {
    std::string text;
    std::string caption; // empty: the application's title
    TMsgDlgType type = TMsgDlgType::mtCustom;
    unsigned buttons = mbOK;
};

struct GuiServices {
    // Shows a message box and returns the modal result of the button pressed.
    std::function<int(const MessageRequest&)> messageBox{};
    // Runs a form modally and returns its modal result.
    std::function<int(TForm&)> runModal{};
    // Opens a file or a web address with the desktop's default program.
    std::function<bool(const std::string& target)> shellOpen{};
    // Starts a program with arguments, detached.
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProcess{};
    // The local time as a day count from 30 December 1899 (fraction = time of day).
    std::function<double()> now{};
    // Bits per pixel of the screen.
    std::function<int()> colorDepth{};
    // The pause while the splash window shows.
    std::function<void(uint32_t ms)> splashPause{};
};

// The services in force (the defaults show real dialogs and call the system).
GuiServices& Services();
GuiServices DefaultServices();

// Replaces some services for as long as it lives (tests).
class ScopedServices {
public:
    explicit ScopedServices(const GuiServices& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    GuiServices saved_;
};

// Shortcuts over messageBox.
void ShowMessage(const std::string& text);
int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons);
int MessageBox(const std::string& text, const std::string& caption, unsigned buttons = mbOK,
               TMsgDlgType type = TMsgDlgType::mtCustom);

// The current local time as a day count (through the clock service).
double Now();

} // namespace orv::gui
