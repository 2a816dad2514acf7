// Where the form controls differ from Qt's defaults: tool buttons that are
// down only by code, check buttons that flip before their handler, menu
// items that never toggle themselves, page controls that are silent when
// code changes the page, labels that hide accelerator marks.
#include "platform/application.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/menu.h"
#include "gui/page_control.h"
#include "gui/services.h"
#include "gui/toolbar.h"
#include "support/test_support.h"

#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv::gui;

// For a button-style tool button, Click runs the handler, with the button as sender, but never
// changes Down. Only SetDown does that, and the check state used for drawing follows Down.
TEST(GuiToolButton, ButtonStyleIsDownOnlyWhenCodeSaysSo)
{
    TForm form;
    auto* bar = new TToolBar(&form);
    TToolButton* b = bar->AddButton("Connect", 26);
    int clicks = 0;
    b->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, b);
        ++clicks;
    };
    b->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->Down());
    b->SetDown(true);
    b->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(b->isChecked()); // drawn down
    b->SetDown(false);
    EXPECT_EQ(clicks, 2); // setting Down runs no handler
}

// A check-style button flips Down before calling the handler. The two clicks therefore show true,
// then false.
TEST(GuiToolButton, CheckStyleFlipsDownBeforeTheHandlerRuns)
{
    TForm form;
    auto* bar = new TToolBar(&form);
    TToolButton* b = bar->AddButton("Alarms", 53, TToolButtonStyle::tbsCheck);
    std::vector<bool> seen;
    b->OnClick = [&](QObject*) { seen.push_back(b->Down()); };
    b->Click();
    b->Click();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(GuiToolButton, MouseClicksFollowTheSameRulesAndDisabledButtonsDoNothing)
{
    TForm form;
    auto* bar = new TToolBar(&form);
    bar->setGeometry(0, 0, 300, 40);
    TToolButton* plain = bar->AddButton("A", 0);
    TToolButton* check = bar->AddButton("B", 1, TToolButtonStyle::tbsCheck);
    form.resize(300, 40);
    form.show();
    int clicks = 0;
    plain->OnClick = check->OnClick = [&](QObject*) { ++clicks; };
    // Mouse clicks behave like Click: the plain button stays up and the check button goes down.
    QTest::mouseClick(plain, Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(plain->Down());
    EXPECT_TRUE(check->Down());
    check->setEnabled(false);
    // A disabled button's Click neither runs the handler nor flips Down.
    check->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(check->Down());
}

TEST(GuiToolButton, ShowsThePictureOfItsImageIndex)
{
    TImageList images(16, 16);
    QPixmap red(16, 16), green(16, 16);
    red.fill(Qt::red);
    green.fill(Qt::green);
    images.Add(red);
    images.Add(green);
    TForm form;
    auto* bar = new TToolBar(&form);
    bar->SetImages(&images);
    TToolButton* b = bar->AddButton("x", 0);
    // The icon is taken from the image list at the button's index. The centre pixel (8, 8) tells
    // red, at index 0, from green, at index 1.
    EXPECT_EQ(b->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    b->SetImageIndex(1);
    EXPECT_EQ(b->ImageIndex(), 1);
    EXPECT_EQ(b->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
    b->SetImageIndex(7); // beyond the list: no picture, no failure
    EXPECT_TRUE(b->icon().isNull());
}

TEST(GuiMenuItem, ChoosingAnItemLeavesItsCheckMarkToTheHandler)
{
    TMainMenu menu;
    TMenuItem* view = menu.Add("&View");
    TMenuItem* ofps = view->Add("Overall Frames Per Sec (OFPS)");
    ofps->SetChecked(true);
    bool seenInHandler = false;
    ofps->OnClick = [&](QObject*) { seenInHandler = ofps->Checked(); };
    // The handler still sees the check mark as set, and the mark stays set afterwards. Choosing
    // the item leaves the mark alone, and only the handler's own SetChecked changes it.
    ofps->Action()->trigger(); // what Qt does when the user chooses it
    EXPECT_TRUE(seenInHandler);
    EXPECT_TRUE(ofps->Checked());
    EXPECT_TRUE(ofps->Action()->isChecked());

    // When the handler flips the mark by code, both Checked and the action's own check state
    // follow.
    ofps->OnClick = [&](QObject*) { ofps->SetChecked(!ofps->Checked()); };
    ofps->Action()->trigger();
    EXPECT_FALSE(ofps->Checked());
    EXPECT_FALSE(ofps->Action()->isChecked());
}

// A "-" item is a separator line: its action carries no text, which some
// styles would draw as a section title over the line.
TEST(GuiMenuItem, ADashIsASeparatorLineWithoutText)
{
    TMainMenu menu;
    TMenuItem* file = menu.Add("&File");
    file->Add("Print...");
    // Both a "-" caption and AddSeparator give a separator whose Caption reads "-".
    TMenuItem* dash = file->Add("-");
    TMenuItem* added = file->AddSeparator();
    file->Add("E&xit");
    for (TMenuItem* line : {dash, added}) {
        EXPECT_TRUE(line->IsSeparator());
        EXPECT_EQ(line->Caption(), "-");
        EXPECT_TRUE(line->Action()->isSeparator());
        EXPECT_TRUE(line->Action()->text().isEmpty());
    }
    dash->SetCaption("-"); // a caption set again stays off the line
    EXPECT_TRUE(dash->Action()->text().isEmpty());
    const QList<QAction*> shown = file->Menu()->actions();
    // The menu shows four actions: both separators count as entries, between "Print..." and
    // "E&xit".
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0]->text(), "Print...");
    EXPECT_TRUE(shown[1]->isSeparator() && shown[2]->isSeparator());
    EXPECT_FALSE(shown[3]->isSeparator());
}

TEST(GuiMenuItem, ShortcutsOfAHiddenMenuStillReachTheForm)
{
    TForm form;
    TMainMenu menu;
    TMenuItem* tools = menu.Add("&Tools");
    int runs = 0;
    TMenuItem* view = tools->Add("View Error Log...", [&](QObject*) { ++runs; });
    view->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Hiding the Tools menu must not disable its items' shortcuts. Waiting until the form is
    // active is needed because the key event is sent to the form as the active window.
    tools->SetVisible(false);
    form.SetMenu(&menu);
    form.resize(200, 100);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

TEST(GuiPageControl, OnChangeRunsOnlyForTheUsersChange)
{
    TForm form;
    auto* pages = new TPageControl(&form);
    TTabSheet* single = pages->AddPage("Single Picture");
    TTabSheet* quad = pages->AddPage("2 x 2 Pictures");
    TTabSheet* recordings = pages->AddPage("Recordings");
    pages->setGeometry(0, 0, 400, 300);
    form.resize(400, 300);
    form.show();
    int changes = 0;
    pages->OnChange = [&](QObject*) { ++changes; };
    // Changing the page by code runs no OnChange. The mouse click on tab 1 below runs it once and
    // makes that page active.
    pages->SetActivePage(recordings);
    pages->SetActivePage(single);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages->ActivePage(), single);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->ActivePage(), quad);
}

TEST(GuiLabel, AmpersandsAreAcceleratorMarksAndDoubledOnesShowOnce)
{
    // A doubled ampersand shows as one ampersand. A single ampersand is dropped as an accelerator
    // mark, including a trailing one. Caption always returns the text as it was given.
    struct { const char* caption; const char* shown; } cases[] = {
        {"a&&b", "a&b"}, {"&File", "File"}, {"R&&D && more", "R&D & more"}, {"plain", "plain"}, {"end&", "end"},
    };
    TForm form;
    auto* label = new TLabel(&form);
    for (const auto& k : cases) {
        label->SetCaption(k.caption);
        EXPECT_EQ(label->text().toStdString(), k.shown) << k.caption;
        EXPECT_EQ(label->Caption(), k.caption);
    }
    // With ShowAccelChar off, the caption is shown exactly as given.
    label->ShowAccelChar = false;
    label->SetCaption("a&&b");
    EXPECT_EQ(label->text().toStdString(), "a&&b");
}

TEST(GuiCheckBox, OnClickRunsWhenCodeChangesTheCheck)
{
    TForm form;
    auto* box = new TCheckBox(&form, "Rotate Pictures every");
    int clicks = 0;
    box->OnClick = [&](QObject*) { ++clicks; };
    // OnClick runs on each real change of the check: true, true again, then false give two clicks.
    box->SetChecked(true);
    box->SetChecked(true); // no change, no click
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
}

TEST(GuiSpeedButton, DownChangesOnlyByCode)
{
    TForm form;
    auto* b = new TSpeedButton(&form, "Zoom In");
    int clicks = 0;
    b->OnClick = [&](QObject*) { ++clicks; };
    // A speed button's Click never changes Down. After SetDown(true), a click leaves it checked,
    // and both clicks run the handler.
    b->Click();
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->isChecked());
    b->SetDown(true);
    b->Click();
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(clicks, 2);
}

TEST(GuiForm, CreateFormBuildsThenRunsOnCreate)
{
    // OnCreate is installed inside BuildForm, so the two steps can only both appear if CreateForm
    // builds first and then runs OnCreate.
    struct Probe : TForm {
        std::vector<std::string> steps;
        void BuildForm() override
        {
            steps.push_back("build");
            OnCreate = [this](QObject*) { steps.push_back("create"); };
        }
    };
    std::unique_ptr<Probe> f(CreateForm<Probe>());
    EXPECT_EQ(f->steps, (std::vector<std::string>{"build", "create"}));
}

TEST(GuiForm, OnShowRunsWhenCodeShowsTheFormAndCloseQueryCanRefuse)
{
    TForm form;
    int shows = 0;
    form.OnShow = [&](QObject*) { ++shows; };
    bool allow = false;
    // When OnCloseQuery refuses, close() keeps the form visible and skips OnClose. Once it allows,
    // the form hides and OnClose runs once.
    form.OnCloseQuery = [&](QObject*, bool& can) { can = allow; };
    int closes = 0;
    form.OnClose = [&](QObject*, TCloseAction&) { ++closes; };
    form.show();
    EXPECT_EQ(shows, 1);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(closes, 0);
    allow = true;
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closes, 1);
    // Showing the form again runs OnShow again, so the count goes to 2.
    form.show();
    EXPECT_EQ(shows, 2);
}

TEST(GuiForm, OnCloseWithNoActionKeepsTheFormOpen)
{
    TForm form;
    // Setting the action to caNone inside OnClose cancels the close, even with no OnCloseQuery.
    form.OnClose = [](QObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    form.show();
    form.close();
    EXPECT_TRUE(form.isVisible());
}

TEST(GuiForm, ClosingTheMainFormEndsTheApplication)
{
    TForm form;
    // Closing the main form marks the application terminated. The test resets that flag and the
    // main form so later tests in the same process start clean.
    TForm::SetMainForm(&form);
    form.show();
    form.close();
    EXPECT_TRUE(orv::Application::instance().terminated());
    orv::Application::instance().resetTerminated();
    TForm::SetMainForm(nullptr);
    QCoreApplication::processEvents(); // swallow the queued quit
}

TEST(GuiForm, ShowModalGoesThroughTheModalService)
{
    TForm dialog;
    int asked = 0;
    // The fake modal service replaces the real loop. ShowModal returns whatever the service
    // returns, here mrOk, and passes the dialog itself.
    ScopedServices fake({.runModal = [&](TForm& f) {
        ++asked;
        EXPECT_EQ(&f, &dialog);
        return static_cast<int>(mrOk);
    }});
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(asked, 1);
}

TEST(GuiForm, TheRealModalLoopEndsWithTheResultOfAButton)
{
    TForm dialog;
    auto* ok = new TButton(&dialog, "OK");
    ok->ModalResult = mrOk;
    // The timer fires inside the running loop. The button's ModalResult ends the loop with that
    // value, hides the dialog and leaves no nested wait open.
    QTimer::singleShot(50, ok, [ok] { ok->Click(); });
    EXPECT_EQ(dialog.RunModalLoop(), mrOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(orv::Application::instance().waitDepth(), 0);

    // Closing the dialog without pressing a button ends the loop with mrCancel.
    QTimer::singleShot(50, &dialog, [&dialog] { dialog.close(); });
    EXPECT_EQ(dialog.RunModalLoop(), mrCancel);
}

TEST(GuiForm, KeyPreviewSeesKeysBeforeTheFocusedControl)
{
    TForm form;
    form.KeyPreview = true;
    auto* edit = new TEdit(&form);
    std::vector<int> keys;
    // With KeyPreview set, the form sees both the Shift press and the A press first. Each press
    // reports Shift as held, and setting the key to 0 stops the edit from receiving it.
    form.OnKeyDown = [&](QObject*, int& key, TShiftState shift) {
        keys.push_back(key);
        EXPECT_EQ(shift, ssShift);
        key = 0; // consumed: the edit box never sees it
    };
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Shift, Qt::Key_A}));
    EXPECT_EQ(edit->Text(), "");
}

// A modifier key's own event carries the state before it (the window
// system) or after it (a synthesised event): either way the handler gets
// the keys held after it.
TEST(GuiForm, KeyHandlersGetTheKeysHeldAfterTheKey)
{
    struct Row {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers sent;
        TShiftState held;
    };
    // A modifier key's own press adds its bit, and its release removes it, whatever the event's
    // modifiers carry. For example, a Control press sent with Shift gives Shift | Ctrl, and an Alt
    // release sent with Alt | Shift gives Shift only.
    const Row rows[] = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, ssShift},
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, ssShift},
        {QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier, ssShift | ssCtrl},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, 0},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, 0},
        {QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier, ssShift},
        {QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, ssCtrl},
        {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0},
    };
    TForm form;
    form.KeyPreview = true;
    // 0xFF is a value no row expects, so a handler that never runs fails the check.
    TShiftState seen = 0xFF;
    form.OnKeyDown = form.OnKeyUp = [&](QObject*, int&, TShiftState shift) { seen = shift; };
    form.show();
    for (const Row& row : rows) {
        seen = 0xFF;
        QKeyEvent e(row.type, row.key, row.sent);
        QCoreApplication::sendEvent(&form, &e);
        EXPECT_EQ(seen, row.held) << row.key << " " << int(row.sent);
    }
}

TEST(GuiAlignLayout, DocksInOrderAndTheClientTakesTheRest)
{
    TForm form;
    auto* top = new QWidget(&form);
    auto* bottom = new QWidget(&form);
    auto* right = new QWidget(&form);
    auto* client = new QWidget(&form);
    form.Docking().Add(top, TAlign::alTop, 20);
    form.Docking().Add(bottom, TAlign::alBottom, 10);
    form.Docking().Add(right, TAlign::alRight, 50);
    form.Docking().Add(client, TAlign::alClient);
    form.resize(200, 100);
    form.show();
    QCoreApplication::processEvents();
    // The docked controls are laid out in the order added. Top takes 20 of the 100 height and
    // bottom takes the last 10 at y = 90. Right takes 50 of the 70 between them at x = 150, and
    // the client gets the remaining 150 by 70.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(bottom->geometry(), QRect(0, 90, 200, 10));
    EXPECT_EQ(right->geometry(), QRect(150, 20, 50, 70));
    EXPECT_EQ(client->geometry(), QRect(0, 20, 150, 70));
    // SetExtent lays out again at once, so the client shrinks to 200 - 80 = 120 without an event
    // pass.
    form.Docking().SetExtent(right, 80);
    EXPECT_EQ(client->geometry(), QRect(0, 20, 120, 70));
    top->hide();
    // Hiding a control does not trigger a new layout by itself. After the forced layout, the
    // hidden top is skipped and the client starts at y = 0 with height 100 - 10 = 90.
    form.Docking().setGeometry(form.rect());
    EXPECT_EQ(client->geometry(), QRect(0, 0, 120, 90));
}

// A new extent lays the controls out at once below the form's menu bar, as
// every later layout does: a control measured right after stands where it
// stays.
TEST(GuiAlignLayout, ANewExtentKeepsTheControlsBelowTheMenuBar)
{
    TForm form;
    TMainMenu menu;
    menu.Add("&File")->Add("E&xit");
    form.SetMenu(&menu);
    auto* right = new QWidget(&form);
    auto* client = new QWidget(&form);
    form.Docking().Add(right, TAlign::alRight, 50);
    form.Docking().Add(client, TAlign::alClient);
    form.resize(200, 120);
    form.show();
    QCoreApplication::processEvents();
    // The menu bar's height is measured rather than assumed, since it depends on the style.
    const int bar = form.Docking().menuBar()->height();
    ASSERT_GT(bar, 0);
    EXPECT_EQ(client->geometry(), QRect(0, bar, 150, 120 - bar));
    form.Docking().SetExtent(right, 80);
    EXPECT_EQ(client->geometry(), QRect(0, bar, 120, 120 - bar));
    EXPECT_EQ(right->geometry(), QRect(120, bar, 80, 120 - bar));
    // An event pass after SetExtent must not move the client again.
    QCoreApplication::processEvents();
    EXPECT_EQ(client->geometry(), QRect(0, bar, 120, 120 - bar));
}

// Buttons keep the width they ask for: what does not fit wraps to a further
// row and the docked bar grows with it; items after a stretch stand at the
// right end of their row.
TEST(GuiToolBar, ButtonsThatDoNotFitWrapAndTheDockedBarGrows)
{
    TForm form;
    auto* bar = new TToolBar(&form);
    bar->SetButtonSize(60, 30);
    std::vector<TToolButton*> buttons;
    for (const char* caption : {"a", "b", "c"})
        buttons.push_back(bar->AddButton(caption, -1));
    bar->AddStretch();
    auto* label = new QWidget;
    label->setFixedSize(40, 20);
    bar->AddControl(label);
    auto* client = new QWidget(&form);
    form.Docking().Add(bar, TAlign::alTop);
    form.Docking().Add(client, TAlign::alClient);
    form.show();

    form.resize(300, 200); // 2 + 3 x 60 + 40 + 2 fit one row
    QCoreApplication::processEvents();
    // The bar is 2 + 30 + 2 = 34 high, and each button stands 60 pixels after the previous one
    // from x = 2. The label after the stretch ends 2 pixels before the right edge, since right()
    // is the last pixel column.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 34));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[size_t(i)]->geometry(), QRect(2 + 60 * i, 2, 60, 30)) << i;
    EXPECT_EQ(label->geometry().right(), 300 - 2 - 1);
    EXPECT_EQ(client->geometry().top(), 34);

    form.resize(150, 200); // two buttons a row
    QCoreApplication::processEvents();
    // At width 150, a third button would need 2 + 3 x 60 = 182 pixels, so it wraps to a second row
    // starting at y = 2 + 30.
    EXPECT_EQ(buttons[2]->geometry(), QRect(2, 32, 60, 30));
    EXPECT_EQ(label->geometry().top(), 32 + (30 - 20) / 2); // centred on its row
    EXPECT_EQ(bar->height(), 2 + 30 + 30 + 2);
    EXPECT_EQ(client->geometry().top(), bar->height());
    for (TToolButton* b : buttons)
        EXPECT_EQ(b->width(), 60);
}

// The splitter keeps at least 30 pixels on each side. Dragging far left grows the panel to 400 - 4
// - 30 = 366, leaving the client 30. Dragging far right shrinks the panel only down to 30.
TEST(GuiSplitter, DraggingKeepsTheMinimumOnBothSides)
{
    TForm form;
    form.resize(400, 200);
    auto* client = new QWidget(&form);
    auto* panel = new QWidget(&form);
    form.Docking().Add(panel, TAlign::alRight, 100);
    auto* splitter = new TSplitter(&form, &form.Docking(), panel, 30);
    form.Docking().Add(splitter, TAlign::alRight, 4);
    form.Docking().Add(client, TAlign::alClient);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint grip(2, 100);
    // Far to the left: the panel grows until 30 pixels are left beside it.
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
    QTest::mouseMove(splitter, grip - QPoint(5000, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip - QPoint(5000, 0));
    EXPECT_EQ(form.Docking().Extent(panel), 400 - 4 - 30);
    EXPECT_EQ(client->width(), 30);
    // Far to the right: the panel keeps its 30.
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
    QTest::mouseMove(splitter, grip + QPoint(5000, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip + QPoint(5000, 0));
    EXPECT_EQ(form.Docking().Extent(panel), 30);
}

TEST(GuiForm, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    TForm form;
    auto* edit = new TEdit(&form);
    auto* ok = new TButton(&form, "OK");
    auto* other = new TButton(&form, "Other");
    ok->SetDefault(true);
    std::vector<std::string> pressed;
    ok->OnClick = [&](QObject*) { pressed.push_back("OK"); };
    other->OnClick = [&](QObject*) { pressed.push_back("Other"); };
    edit->setGeometry(0, 0, 100, 20);
    ok->setGeometry(0, 30, 80, 25);
    other->setGeometry(90, 30, 80, 25);
    form.resize(200, 80);
    form.show();
    edit->setFocus();
    // Return in the edit presses the default button, OK. Keypad Enter on the focused Other presses
    // Other instead of the default.
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Enter, Qt::KeypadModifier);
    ok->setEnabled(false);
    edit->setFocus();
    // With the default button disabled, Return presses nothing. The list therefore ends with the
    // two earlier presses only.
    QTest::keyClick(edit, Qt::Key_Return); // a disabled default button is not pressed
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "Other"}));
}
