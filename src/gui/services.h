// The services the forms reach outside themselves: message boxes, modal
// dialogs, the common dialogs (files, folders, fonts, colours), the print
// target, the shell, the sound player, the clock, the screen's colour depth,
// the splash pause.
// Each is a replaceable function, so that tests run headless and nothing
// blocks: a test installs its own answers with ScopedServices.
#pragma once

#include "gui/canvas.h"
#include "gui/print_target.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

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

// An open or save dialog as a form sets it up. Paths are the file system's
// bytes (UTF-8); the title and filter are single-byte texts.
struct FileDialogRequest {
    std::string title;
    std::string filter;      // "Camera Definitions|*.CDF|All files|*.*" (see file_filter.h)
    int filterIndex = 1;     // 1-based
    std::string initialDir;
    std::string fileName;    // the name proposed
    std::string defaultExt;  // added to a chosen name without extension ("jpg")
};

struct GuiServices {
    // Shows a message box and returns the modal result of the button pressed.
    std::function<int(const MessageRequest&)> messageBox{};
    // Runs a form modally and returns its modal result.
    std::function<int(TForm&)> runModal{};
    // File dialogs: true with the chosen path in fileName.
    std::function<bool(const FileDialogRequest&, std::string& fileName)> openFile{};
    std::function<bool(const FileDialogRequest&, std::string& fileName)> saveFile{};
    // Folder dialog: true with the chosen folder in folder (which it starts at).
    std::function<bool(const std::string& title, std::string& folder)> selectFolder{};
    // Font dialog (name, size, colour, style): true with the chosen font.
    std::function<bool(TFont& font)> chooseFont{};
    // Colour dialog: true with the chosen colour.
    std::function<bool(TColor& color)> chooseColor{};
    // A print target for documents (see print_target.h).
    std::function<std::unique_ptr<TPrintTarget>()> printTarget{};
    // The system's print dialog on a queue's printer: true when accepted.
    std::function<bool(QPrinter& printer)> printerSetup{};
    // Opens a file or a web address with the desktop's default program.
    std::function<bool(const std::string& target)> shellOpen{};
    // Starts a program with arguments, detached.
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProcess{};
    // Plays a sound file, stopping the one still playing; raises an exception
    // with a text for the user when it cannot.
    std::function<void(const std::string& file)> playSound{};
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

// The modal result of a box's default button, the one Enter presses: OK,
// else Yes, else Retry, else the first of the set.
int DefaultButtonOf(unsigned buttons);

// Shortcuts over messageBox.
void ShowMessage(const std::string& text);
int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons);
int MessageBox(const std::string& text, const std::string& caption, unsigned buttons = mbOK,
               TMsgDlgType type = TMsgDlgType::mtCustom);

// Plays a WAV file through the sound player service.
void PlaySound(const std::string& file);

// The current local time as a day count (through the clock service).
double Now();

// Shortcuts over the common dialogs. The file dialogs add the request's
// default extension to a chosen name without one.
bool OpenFileDialog(const FileDialogRequest& request, std::string& fileName);
bool SaveFileDialog(const FileDialogRequest& request, std::string& fileName);
bool SelectFolderDialog(const std::string& title, std::string& folder);
bool FontDialog(TFont& font);
bool ColorDialog(TColor& color);
std::unique_ptr<TPrintTarget> NewPrintTarget();
// The print dialog on the target's queue; false, showing nothing, when the
// target prints to no queue (files, pictures).
bool PrinterSetupDialog(TPrintTarget& target);

} // namespace orv::gui
