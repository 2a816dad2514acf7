/*
 * Holds one process-wide GuiServices table, filled on first use with real implementations: Qt
 * dialogs and message boxes, the print dialog, detached processes, the sound player and the clock.
 * Every shortcut except DefaultButtonOf calls through that table. ScopedServices overwrites chosen
 * entries while it lives and restores the whole table when destroyed, so nested scopes must end in
 * reverse order. The dialog shortcuts work on a copy of the caller's value and write it back only
 * when the service reports success.
 */
#include "gui/services.h"

#include "platform/application.h"
#include "platform/text/day_count.h"
#include "gui/canvas.h"
#include "gui/common_dialogs.h"
#include "gui/file_filter.h"
#include "gui/form.h"
#include "gui/sound_player.h"
#include "gui/window_place.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QScreen>
#include <QThread>

namespace orv::gui {

namespace {

// A box opens centred on the window that raised it (the dialog running, not
// the main window), within the screen's available area.
class PlacedMessageBox : public QMessageBox {
public:
    // The opener is taken when the box is built and held in a QPointer, so a window closed in the
    // meantime yields null, not a dangling pointer.
    PlacedMessageBox() : opener_(OpeningWindow(this)) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e); // sizes the box to its text
        PlaceWindow(*this, opener_.data(), std::nullopt);
    }

private:
    QPointer<QWidget> opener_;
};

int RealMessageBox(const MessageRequest& r)
{
    PlacedMessageBox box;
    const std::string& title = r.caption.empty() ? Application::instance().title() : r.caption;
    box.setWindowTitle(ToQString(title));
    box.setText(ToQString(r.text));
    switch (r.type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: break;
    }
    // Pairs each button bit with Qt's standard button and the modal result returned when that
    // button is pressed.
    struct Choice { unsigned bit; QMessageBox::StandardButton button; int result; };
    static const Choice choices[] = {
        {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},
    };
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        if (r.buttons & c.bit)
            buttons |= c.button;
    // An empty set shows a lone OK button, which matches DefaultButtonOf.
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    WaitScope wait; // a modal box is a nested loop like any other wait
    const int pressed = box.exec();
    for (const Choice& c : choices)
        if (pressed == c.button)
            return c.result;
    // Reached when the result matches no listed button, for example a box closed another way:
    // Cancel when the set offers it, else OK.
    return (r.buttons & mbCancel) ? mrCancel : mrOk;
}

double CurrentDayCount() { return DayCountFromDateTime(QDateTime::currentDateTime()); }

GuiServices& Current()
{
    // Built on first use from DefaultServices; ScopedServices edits this same object.
    static GuiServices services = DefaultServices();
    return services;
}

} // namespace

GuiServices DefaultServices()
{
    GuiServices s;
    s.messageBox = RealMessageBox;
    s.runModal = [](TForm& form) { return form.RunModalLoop(); };
    s.openFile = RealOpenFileDialog;
    s.saveFile = RealSaveFileDialog;
    s.selectFolder = RealFolderDialog;
    s.chooseFont = RealFontDialog;
    s.chooseColor = RealColorDialog;
    s.printTarget = DefaultPrintTarget;
    s.printerSetup = [](QPrinter& printer) {
        QPrintDialog dialog(&printer);
        PlaceWhenShown(dialog);
        WaitScope wait; // a modal dialog is a nested loop like any other wait
        return dialog.exec() == QDialog::Accepted;
    };
    s.shellOpen = [](const std::string& target) {
        // True means xdg-open started, not that the target was opened.
        return QProcess::startDetached(QStringLiteral("xdg-open"), {ToQString(target)});
    };
    s.startProcess = [](const std::string& program, const std::vector<std::string>& args) {
        QStringList list;
        for (const auto& a : args)
            list << ToQString(a);
        return QProcess::startDetached(ToQString(program), list);
    };
    s.playSound = [](const std::string& file) { DefaultSoundPlayer().Play(file); };
    s.now = CurrentDayCount;
    s.colorDepth = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, as when running headless, 24 bits is assumed.
        return screen ? screen->depth() : 24;
    };
    s.splashPause = [](uint32_t ms) { QThread::msleep(ms); };
    return s;
}

GuiServices& Services() { return Current(); }

// saved_ copies the full table before any change, and only set entries overwrite. A replacement
// with only messageBox keeps the real file dialogs.
ScopedServices::ScopedServices(const GuiServices& replacement) : saved_(Current())
{
    GuiServices& s = Current();
    if (replacement.messageBox) s.messageBox = replacement.messageBox;
    if (replacement.runModal) s.runModal = replacement.runModal;
    if (replacement.openFile) s.openFile = replacement.openFile;
    if (replacement.saveFile) s.saveFile = replacement.saveFile;
    if (replacement.selectFolder) s.selectFolder = replacement.selectFolder;
    if (replacement.chooseFont) s.chooseFont = replacement.chooseFont;
    if (replacement.chooseColor) s.chooseColor = replacement.chooseColor;
    if (replacement.printTarget) s.printTarget = replacement.printTarget;
    if (replacement.printerSetup) s.printerSetup = replacement.printerSetup;
    if (replacement.shellOpen) s.shellOpen = replacement.shellOpen;
    if (replacement.startProcess) s.startProcess = replacement.startProcess;
    if (replacement.playSound) s.playSound = replacement.playSound;
    if (replacement.now) s.now = replacement.now;
    if (replacement.colorDepth) s.colorDepth = replacement.colorDepth;
    if (replacement.splashPause) s.splashPause = replacement.splashPause;
}

// Restores every entry, including any changed by others while this scope lived.
ScopedServices::~ScopedServices() { Current() = saved_; }

// Takes the first bit present in the order OK, Yes, Retry, No, Cancel, Abort, Ignore. For example
// mbYes|mbNo gives mrYes and mbNo|mbCancel gives mrNo.
int DefaultButtonOf(unsigned buttons)
{
    struct Choice { unsigned bit; int result; };
    static const Choice order[] = {
        {mbOK, mrOk}, {mbYes, mrYes}, {mbRetry, mrRetry}, {mbNo, mrNo},
        {mbCancel, mrCancel}, {mbAbort, mrAbort}, {mbIgnore, mrIgnore},
    };
    for (const Choice& c : order)
        if (buttons & c.bit)
            return c.result;
    return mrOk; // no buttons named: the box shows OK
}

void ShowMessage(const std::string& text) { MessageBox(text, "", mbOK); }

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons)
{
    return Services().messageBox(MessageRequest{text, "", type, buttons});
}

int MessageBox(const std::string& text, const std::string& caption, unsigned buttons, TMsgDlgType type)
{
    return Services().messageBox(MessageRequest{text, caption, type, buttons});
}

double Now() { return Services().now(); }

void PlaySound(const std::string& file) { Services().playSound(file); }

bool OpenFileDialog(const FileDialogRequest& request, std::string& fileName)
{
    // The dialog starts at the proposed name; an empty answer counts as cancelled even when the
    // service returns true.
    std::string chosen = request.fileName;
    if (!Services().openFile(request, chosen) || chosen.empty())
        return false;
    fileName = ApplyDefaultExt(chosen, request.defaultExt);
    return true;
}

bool SaveFileDialog(const FileDialogRequest& request, std::string& fileName)
{
    std::string chosen = request.fileName;
    if (!Services().saveFile(request, chosen) || chosen.empty())
        return false;
    fileName = ApplyDefaultExt(chosen, request.defaultExt);
    return true;
}

bool SelectFolderDialog(const std::string& title, std::string& folder)
{
    // Starts at the caller's folder and leaves it unchanged when cancelled or empty.
    std::string chosen = folder;
    if (!Services().selectFolder(title, chosen) || chosen.empty())
        return false;
    folder = chosen;
    return true;
}

bool FontDialog(TFont& font)
{
    // A copy, so a declined dialog leaves the caller's font as it was.
    TFont chosen = font;
    if (!Services().chooseFont(chosen))
        return false;
    font = chosen;
    return true;
}

bool ColorDialog(TColor& color)
{
    TColor chosen = color;
    if (!Services().chooseColor(chosen))
        return false;
    color = chosen;
    return true;
}

std::unique_ptr<TPrintTarget> NewPrintTarget()
{
    std::unique_ptr<TPrintTarget> target = Services().printTarget();
    // A service that yields no target becomes a PrintError, so callers handle one exception for
    // every failure.
    if (!target)
        throw PrintError("No printer");
    return target;
}

} // namespace orv::gui

namespace orv::gui {

bool PrinterSetupDialog(TPrintTarget& target)
{
    QPrinter* printer = target.Queue();
    // A target with no queue gives false without calling the setup service.
    return printer && Services().printerSetup(*printer);
}

} // namespace orv::gui
