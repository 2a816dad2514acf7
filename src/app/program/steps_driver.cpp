/*
 * Carries out the parsed steps of a steps file against the live forms, one step per single-shot
 * timer parented to the driver. tick waits until the main window is ready, pauses once more, then
 * queues the next tick before running each step, so the chain goes on inside any modal loop a step
 * opens. Run finds the step's form by class name and its control by name or caption, makes the
 * control's tab pages current, and acts through the widget's own calls or synthetic mouse and key
 * events. AnswerFileDialogs wraps the file and folder dialogs so that "file" steps answer them in
 * order.
 */
#include "app/program/steps_driver.h"

#include "app/main/orvmain.h"
#include "app/program/editor_openers.h"
#include "gui/combo_box.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"
#include "gui/page_control.h"
#include "gui/services.h"
#include "gui/user_input.h"
#include "remote/protocol/command_port.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace orv {

using namespace gui;

namespace {

// This is only the polling interval while the program is not yet ready. The pause between steps is
// kStepPauseMs.
constexpr int kReadyPollMs = 50;

// A form's class as the steps name it: "Torvmain", "TPreferences".
std::string ClassNameOf(const QObject& object)
{
    // typeid on a polymorphic reference gives the dynamic class, so a Torvmain held as a QObject
    // still names Torvmain. If demangling fails, the raw name is used, and the unique_ptr frees
    // the demangled buffer.
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the last scope is cut: "orv::TPreferences" becomes "TPreferences".
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

TForm* FormByClass(const std::string& name)
{
    // When several top-level forms share the class, the last visible one wins. With none visible,
    // the first one found is returned, so Run can report that it is not showing.
    TForm* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TForm*>(w);
        if (form && ClassNameOf(*form) == name && (!found || form->isVisible()))
            found = form;
    }
    return found;
}

// A caption as a step names it: no accelerator marks, no blanks or colon
// at the end ("&Port :" is "Port").
std::string NormalCaption(const std::string& caption)
{
    // Trailing blanks and colons are cut before leading blanks, so " Name : " becomes "Name".
    std::string text = StripAccelChars(caption);
    while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return text;
}

// Only tab sheets, buttons (check and radio boxes included) and group boxes have captions here.
// Every other widget gives an empty string.
std::string CaptionOf(const QWidget* w)
{
    if (const auto* sheet = dynamic_cast<const TTabSheet*>(w))
        return sheet->Caption();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text().toStdString();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title().toStdString();
    return {};
}

// FindTarget sets at most one of the two fields; a false Target means nothing matched.
struct Target {
    QWidget* widget = nullptr;
    QAction* action = nullptr;
    explicit operator bool() const { return widget || action; }
};

// The control a step names on a form: the form itself, an object name, a
// caption, else the control an edit's label captions.
Target FindTarget(TForm& form, const std::string& name)
{
    // The search order settles clashes. Object names beat captions, a caption on a control visible
    // within the form beats a hidden one, and menu texts and label captions are tried only after
    // no widget caption matched.
    if (name == ClassNameOf(form) || name == form.objectName().toStdString())
        return {&form, nullptr};
    const QString object = QString::fromStdString(name);
    for (QAction* a : form.actions())
        if (a->objectName() == object)
            return {nullptr, a};
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (w->objectName() == object)
            return {w, nullptr};
    const std::string caption = NormalCaption(name);
    Target byCaption;
    for (QWidget* w : widgets) {
        // An empty name is refused here; otherwise it would match every widget that has no
        // caption.
        if (NormalCaption(CaptionOf(w)) != caption || caption.empty())
            continue;
        // isVisibleTo judges visibility relative to the form alone, so this works while the form
        // itself is hidden. The first hidden match is kept as a fallback.
        if (w->isVisibleTo(&form))
            return {w, nullptr};
        if (!byCaption)
            byCaption = {w, nullptr};
    }
    if (byCaption)
        return byCaption;
    for (QAction* a : form.actions())
        if (!a->isSeparator() && NormalCaption(a->text().toStdString()) == caption)
            return {nullptr, a};
    for (QWidget* w : widgets)
        if (auto* label = dynamic_cast<TLabel*>(w); label && NormalCaption(label->Caption()) == caption)
            return {label->FocusControl() ? label->FocusControl() : label, nullptr};
    return {};
}

// The page control a tab sheet belongs to.
TPageControl* PageControlOf(TTabSheet* sheet)
{
    for (QWidget* p = sheet->parentWidget(); p; p = p->parentWidget())
        if (auto* pages = dynamic_cast<TPageControl*>(p))
            return pages;
    return nullptr;
}

// Chooses, as the user would, every page the control stands on that is not
// showing (outermost first).
bool ShowPagesOf(QWidget* control, QWidget* form, std::string& why)
{
    // Walking up from the control and inserting at the front puts the outermost sheet first. An
    // outer page must be current before an inner page control can be visible, which the check
    // below requires.
    std::vector<TTabSheet*> sheets;
    for (QWidget* w = control; w && w != form; w = w->parentWidget())
        if (auto* sheet = dynamic_cast<TTabSheet*>(w))
            sheets.insert(sheets.begin(), sheet);
    for (TTabSheet* sheet : sheets) {
        TPageControl* pages = PageControlOf(sheet);
        // A sheet that is already current is left as it is, and a sheet outside any page control
        // is skipped.
        if (!pages || pages->ActivePage() == sheet)
            continue;
        if (!pages->TabVisible(sheet) || !pages->isVisible() || !pages->isEnabled()) {
            why = "its page \"" + sheet->Caption() + "\" cannot be chosen";
            return false;
        }
        pages->setCurrentIndex(pages->indexOf(sheet)); // the user's choice: OnChange runs
    }
    return true;
}

// A menu item the user can reach: it and the menus holding it are shown.
bool ActionShowing(QAction* action)
{
    // Recurses through each menu that holds the action: a submenu item counts as showing only if
    // the submenu's own entry shows, all the way up. A menu's own menuAction is skipped so that it
    // does not test itself.
    if (!action->isVisible())
        return false;
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->menuAction() != action)
            if (!ActionShowing(menu->menuAction()))
                return false;
    return true;
}

// Whether the modal form keeps the user from the form, as the window system
// decides it: neither the modal form, nor inside it, nor standing above it.
bool BlockedBy(QWidget& modal, QWidget& form)
{
    // A form that is the modal widget, or lies inside it, stays reachable. Otherwise the form is
    // reachable only if its window is a transient descendant of the modal's window. A missing
    // window handle on either side counts as blocked.
    if (&modal == &form || modal.isAncestorOf(&form))
        return false;
    const QWindow* above = modal.windowHandle();
    const QWindow* window = form.windowHandle();
    return !above || !window || !above->isAncestorOf(window, QWindow::IncludeTransients);
}

// Sets the reason and returns false, so that each check can end in "return Fail(...)".
bool Fail(std::string& why, std::string text)
{
    why = std::move(text);
    return false;
}

// Menu items must be reachable and enabled before they are triggered. Widgets get the gesture
// their type takes: a tab sheet becomes the current page, a button is clicked, a label runs Click,
// and anything else receives a synthetic mouse click at its centre.
bool Click(const Target& t, std::string& why)
{
    if (t.action) {
        if (!ActionShowing(t.action))
            return Fail(why, "the menu item is not showing");
        if (!t.action->isEnabled())
            return Fail(why, "the menu item is disabled");
        t.action->trigger();
        return true;
    }
    QWidget* w = t.widget;
    if (auto* sheet = dynamic_cast<TTabSheet*>(w))
        return ShowPagesOf(sheet, w->window(), why);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return true;
    }
    if (auto* label = dynamic_cast<TLabel*>(w)) {
        label->Click();
        return true;
    }
    UserMouseClick(w, w->rect().center());
    return true;
}

bool Type(QWidget* w, const std::string& value, std::string& why)
{
    // An editable combo box is typed into through its line edit; a combo without a line edit needs
    // a pick step instead.
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        edit = combo->lineEdit();
        if (!edit)
            return Fail(why, "the list takes no typing (pick an item)");
    }
    if (edit) {
        if (edit->isReadOnly())
            return Fail(why, "the edit is read-only");
        // Focus comes first, so the edit reacts as it does when the user enters it. Selecting
        // everything makes insert replace the whole text rather than add at the cursor.
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        edit->insert(QString::fromStdString(value)); // as typed over the old text
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        bool ok = false;
        // Only whole numbers are accepted: "12" sets 12, while "12.5" or "x" fail.
        // QSpinBox::setValue bounds the value to the box's range.
        const int n = QString::fromStdString(value).toInt(&ok);
        if (!ok)
            return Fail(why, "a number is expected");
        spin->setValue(n);
        return true;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        if (memo->isReadOnly())
            return Fail(why, "the text is read-only");
        memo->setPlainText(QString::fromStdString(value));
        return true;
    }
    return Fail(why, "the control takes no text");
}

bool Check(QWidget* w, bool on, std::string& why)
{
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || !button->isCheckable())
        return Fail(why, "the control has no check mark");
    // A control already in the wanted state succeeds without a click, so a check step can be
    // repeated. Otherwise click() toggles it and emits the same signals a mouse click would.
    if (button->isChecked() == on)
        return true;
    if (!on && qobject_cast<QRadioButton*>(w))
        return Fail(why, "a radio button is cleared by choosing another");
    button->click();
    return true;
}

bool Pick(QWidget* w, int n, std::string& why)
{
    // Only the upper end is tested here; ParseSteps already rejects negative indices.
    const auto outOfRange = [&](int count) {
        return Fail(why, "index " + std::to_string(n) + " is beyond the " + std::to_string(count) + " items");
    };
    if (auto* combo = dynamic_cast<TComboBox*>(w)) {
        if (n >= combo->Count())
            return outOfRange(combo->Count());
        combo->Pick(n);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (n >= list->count())
            return outOfRange(list->count());
        // The item is scrolled into view first, so that its rectangle lies inside the viewport
        // where the synthetic click lands.
        list->scrollToItem(list->item(n));
        UserMouseClick(list->viewport(), list->visualItemRect(list->item(n)).center());
        return true;
    }
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
        if (n >= pages->count())
            return outOfRange(pages->count());
        if (!pages->isTabVisible(n))
            return Fail(why, "that page cannot be chosen");
        pages->setCurrentIndex(n);
        return true;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        // The position must lie within the slider's own range; for example, 150 on a 0..100 slider
        // is refused.
        if (n < slider->minimum() || n > slider->maximum())
            return Fail(why, "position " + std::to_string(n) + " is outside " + std::to_string(slider->minimum()) +
                                 ".." + std::to_string(slider->maximum()));
        slider->setValue(n);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // No range test is made here; setValue bounds the index to the spin box's range.
        spin->setValue(n);
        return true;
    }
    return Fail(why, "the control has nothing to pick");
}

bool Key(QWidget* w, const std::string& key, std::string& why)
{
    // PortableText reads names such as "Ctrl+E". A comma-separated chord like "Ctrl+K, Ctrl+C"
    // gives several combinations, each sent in turn. An empty sequence or an unknown first key is
    // refused.
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
        return Fail(why, "no key \"" + key + "\"");
    for (int i = 0; i < sequence.count(); ++i)
        UserKeyClick(w, sequence[i]);
    return true;
}

} // namespace

// The driver is parented to the main window and so is deleted with it. Polling starts at once;
// each tick waits for ready().
StepsDriver::StepsDriver(Torvmain& main, std::vector<Step> steps)
    : QObject(&main), main_(&main), steps_(std::move(steps))
{
    schedule(kReadyPollMs);
}

StepsDriver::~StepsDriver()
{
    // The saved dialogs are restored only if AnswerFileDialogs saved them. The wrappers capture
    // this driver and must not outlive it.
    if (!before_)
        return;
    GuiServices& s = Services();
    s.openFile = before_->openFile;
    s.saveFile = before_->saveFile;
    s.selectFolder = before_->selectFolder;
}

void StepsDriver::AnswerFileDialogs()
{
    GuiServices& s = Services();
    // The original services are saved only once. A second call then falls back to the original
    // dialogs rather than wrapping the earlier wrappers.
    if (!before_)
        before_ = std::make_unique<GuiServices>(s);
    const auto queued = [this](std::string& answer) {
        const std::string path = TakeQueuedFile();
        if (path.empty())
            return false;
        answer = path;
        return true;
    };
    // Each dialog first takes the oldest queued path. When the queue is empty, it calls the dialog
    // that was in force before, copied into the lambda.
    s.openFile = [queued, before = before_->openFile](const FileDialogRequest& r, std::string& name) {
        return queued(name) || before(r, name);
    };
    s.saveFile = [queued, before = before_->saveFile](const FileDialogRequest& r, std::string& name) {
        return queued(name) || before(r, name);
    };
    s.selectFolder = [queued, before = before_->selectFolder](const std::string& title, std::string& folder) {
        return queued(folder) || before(title, folder);
    };
}

std::string StepsDriver::TakeQueuedFile()
{
    if (files_.empty())
        return {};
    // Paths come out in the order the file steps queued them.
    std::string path = files_.front();
    files_.pop_front();
    return path;
}

void StepsDriver::schedule(int ms)
{
    // A fresh timer each time: it also fires inside the modal loop that the
    // step about to run may open.
    QTimer::singleShot(ms, this, [this] { tick(); });
}

bool StepsDriver::ready() const
{
    // main_ is a QPointer and becomes null if the main window is destroyed. The run then stays not
    // ready and no further step runs.
    return main_ && main_->isVisible() && main_->StartTimerFired() && CommandPort::WaitsRunning() == 0;
}

void StepsDriver::tick()
{
    // Past the last step, no timer is scheduled again, so the chain ends.
    if (next_ >= steps_.size())
        return;
    if (!ready()) {
        schedule(kReadyPollMs);
        return;
    }
    if (!started_) {
        // The first step follows the start timer by a pause too.
        started_ = true;
        schedule(kStepPauseMs);
        return;
    }
    // next_ advances before the step runs. A tick that fires inside this step's modal loop
    // therefore takes the following step, not this one again.
    const Step step = steps_[next_++];
    // Later steps may run inside this one (in a dialog it opens): only the
    // last step says the end.
    const bool last = next_ >= steps_.size();
    // The next tick is queued before Run, because Run may not return until a dialog it opens is
    // closed. Queuing it afterwards would stall the file there.
    if (next_ < steps_.size())
        schedule(kStepPauseMs);
    std::fprintf(stderr, "orvrc: step %d: %s\n", step.line, step.source.c_str());
    std::string why;
    bool done = false;
    // An exception from a step counts as a failed step, and the next step still follows.
    try {
        done = Run(step, why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!done)
        std::fprintf(stderr, "orvrc: step %d: not done: %s\n", step.line, why.c_str());
    if (last)
        std::fprintf(stderr, "orvrc: steps: done\n");
}

bool StepsDriver::Run(const Step& step, std::string& why)
{
    // A file step only queues its path for the next file dialog, so no form needs to be showing.
    if (step.kind == Step::Kind::File) {
        files_.push_back(step.value);
        return true;
    }
    if (step.kind == Step::Kind::Open) {
        if (!main_)
            return Fail(why, "the main window is gone");
        // OpenEditorForm decides which form names an open step accepts; false means the name is
        // not among them.
        if (!OpenEditorForm(step.form, *main_))
            return Fail(why, step.form + " is not among the forms a step opens");
        return true;
    }
    TForm* form = FormByClass(step.form);
    if (!form)
        return Fail(why, "no form " + step.form);
    if (!form->isVisible())
        return Fail(why, step.form + " is not showing");
    // If a modal dialog keeps the user from this form, the step fails instead of acting behind
    // that dialog.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && BlockedBy(*modal, *form))
        return Fail(why, step.form + " is behind the modal " + ClassNameOf(*modal));
    const Target target = FindTarget(*form, step.control);
    if (!target)
        return Fail(why, "no control \"" + step.control + "\" on " + step.form);
    // Pages are chosen before the visibility test, because a control on a page that is not current
    // is hidden until that page shows.
    if (target.widget) {
        if (!ShowPagesOf(target.widget, form, why))
            return false;
        if (!target.widget->isVisible())
            return Fail(why, "\"" + step.control + "\" is not showing");
        if (!target.widget->isEnabled())
            return Fail(why, "\"" + step.control + "\" is disabled");
    } else if (step.kind != Step::Kind::Click) {
        return Fail(why, "a menu item is only clicked");
    }
    switch (step.kind) {
    case Step::Kind::Click: return Click(target, why);
    case Step::Kind::Text: return Type(target.widget, step.value, why);
    case Step::Kind::Check: return Check(target.widget, step.number != 0, why);
    case Step::Kind::Pick: return Pick(target.widget, step.number, why);
    case Step::Kind::Key: return Key(target.widget, step.value, why);
    case Step::Kind::Drag:
        UserDrag(target.widget, QPoint(step.points[0], step.points[1]), QPoint(step.points[2], step.points[3]));
        return true;
    // File and Open were handled above and never reach this switch.
    default: return Fail(why, "not a step for a control");
    }
}

StepsDriver* ArmStepsDriver(Torvmain& main)
{
    // Without ORVRC_STEPS, or with it empty, no driver is made.
    const char* file = std::getenv("ORVRC_STEPS");
    if (!file || !*file)
        return nullptr;
    QFile in(QString::fromLocal8Bit(file));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvrc: steps: cannot read %s: %s\n", file, in.errorString().toLocal8Bit().constData());
        return nullptr;
    }
    const QByteArray text = in.readAll();
    std::vector<std::string> errors;
    // Faulty lines are reported and dropped. The remaining steps still run and keep their line
    // numbers from the file.
    std::vector<Step> steps = ParseSteps(std::string_view(text.constData(), size_t(text.size())), errors);
    for (const std::string& e : errors)
        std::fprintf(stderr, "orvrc: steps: %s\n", e.c_str());
    // The driver is parented to the main window, which owns it.
    auto* driver = new StepsDriver(main, std::move(steps));
    driver->AnswerFileDialogs();
    return driver;
}

} // namespace orv
