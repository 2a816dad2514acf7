// The pan/tilt/zoom and extra-function panels of the main window against
// the simulated host: what the current camera's type and record enable,
// what reaches the host for which camera, and the panels following the
// current camera.
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/userdefined.h"
#include "main_window_fixture.h"
#include "platform/sockets/winsock.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/messages/messages.h"

#include <QApplication>
#include <QTest>
#include <atomic>

using namespace orv;
using orvfake::CameraCommand;
using orvfake::FakeCamera;
using orvfake::NamedCamera;

namespace {

// A camera type with the URLs of these buttons (indexes into kPtzCommands)
// and this many presets, saved in the program folder as the editor would.
void WriteType(const std::string& folder, const std::string& name, std::initializer_list<StringField> urls,
               uint8_t presets)
{
    // Starts from an empty record, so every field the loop below leaves unset stays empty, and
    // each such button is off in the panel.
    CameraTypeRecord type;
    type.SetText(CameraTypeLayout::TypeName, name);
    // Each URL is "/ptz?" followed by its field's offset. The value differs per button and is
    // never empty, which is all the panel needs to enable that button.
    for (const StringField& url : urls)
        type.SetText(url, "/ptz?" + std::to_string(url.offset));
    type.SetPresetCount(presets);
    // The file is named by CameraTypeFileName, so the type "Acme Dome" is saved under that reduced
    // name in the program folder.
    WriteCameraTypeFile(folder + "/" + CameraTypeFileName(name), type);
}

FakeCamera CameraOfType(const std::string& name, const std::string& type)
{
    FakeCamera camera = NamedCamera(name);
    camera.typeName = type;
    return camera;
}

// Runs the main window against the simulated host. The pan/tilt/zoom and extra-function panels
// come from the form registry, so a test reaches them only after the main window's buttons have
// shown them.
class CameraPanelsTest : public orvtest::MainWindowTest {
protected:
    // Two cameras: "Front" of a known type (pan left, tilt up, zoom in, 3
    // presets), "Back" of a type that is not loaded; connected, not polling.
    Torvmain& connected(std::vector<FakeCamera> cameras = {})
    {
        // The default camera type "ACME Dome" differs in case from the file's "Acme Dome", yet the
        // panel still finds it and shows it as "acme dome".
        if (cameras.empty())
            cameras = {CameraOfType("Front", "ACME Dome"), CameraOfType("Back", "Nobody's Cam")};
        WriteType(home.path(), "Acme Dome", {CameraTypeLayout::PanLeftUrl, CameraTypeLayout::PanUpUrl,
                                              CameraTypeLayout::ZoomInUrl}, 3);
        // "Other" is loaded but no default camera uses it. The refresh test gives it to "Back":
        // only pan right, with nine presets.
        WriteType(home.path(), "Other", {CameraTypeLayout::PanRightUrl}, 9);
        useHost();
        // Connecting with monitoring off keeps polling from running beside the commands the tests
        // count.
        editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
        // The cameras are set before start() so that the login sees them; the first one becomes
        // current.
        host.setCameras(std::move(cameras));
        Torvmain& w = start();
        connect();
        EXPECT_TRUE(w.Connected());
        EXPECT_EQ(w.CurrentCamera(), 1);
        return w;
    }

    // Both panels are single registry instances, so every call returns the same object and the
    // state it got from the last camera.
    Tptzctl& ptz() { return FormRegistry::Instance().Get<Tptzctl>(); }
    Tuserdefined& functions() { return FormRegistry::Instance().Get<Tuserdefined>(); }

    // The buttons that are enabled, by object name.
    std::vector<std::string> enabledPtzButtons()
    {
        std::vector<std::string> names;
        // The names follow the order of PtzButtons, so the expected lists must follow the panel's
        // order too.
        for (gui::TSpeedButton* b : ptz().PtzButtons)
            if (b->isEnabled())
                names.push_back(b->objectName().toStdString());
        return names;
    }

    // Makes the panel the active window with the focus on `widget`, so that
    // keys arrive as the window system sends them.
    void focusIn(gui::TForm& panel, QWidget* widget)
    {
        // QTest key clicks go to the widget, but arrow keys on the preset list only act as they
        // would for a user once the panel is active and holds the focus. Both are waited for,
        // because activation is asynchronous.
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        widget->setFocus();
        ASSERT_TRUE(orvtest::waitUntil([&] { return QApplication::focusWidget() == widget; }));
    }
};

} // namespace

TEST_F(CameraPanelsTest, PtzPanelOffersTheTypesButtonsAndPresetsAndSendsForTheCurrentCamera)
{
    Torvmain& w = connected();
    // The toggle button shows the panel and fills it from the current camera, here "Front".
    w.ptzbtn->Click();
    ASSERT_TRUE(ptz().isVisible());
    EXPECT_TRUE(ptz().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ptz().Caption(), "Pan/Tilt/Zoom");
    EXPECT_EQ(ptz().TypeName(), "acme dome");
    // A non-negative index means the type name was found among the loaded types; the next test
    // shows -1 when it is not.
    EXPECT_GE(ptz().TypeIndex(), 0);
    // Only the three buttons whose URLs the type holds are on; PanUpUrl drives the button named
    // "TiltUp".
    EXPECT_EQ(enabledPtzButtons(), (std::vector<std::string>{"PanLeft", "TiltUp", "ZoomIn"}));
    // A preset count of 3 lists "1".."3", with the first one selected.
    EXPECT_EQ(ptz().PresetList->Items(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ptz().PresetList->ItemIndex(), 0);
    // Tooltips are set even on buttons that are off: index 9, "Autofocus", has no URL in this
    // type.
    EXPECT_EQ(ptz().PtzButtons[9]->toolTip(), "Autofocus");

    auto* panLeft = ptz().findChild<gui::TSpeedButton*>("PanLeft");
    ASSERT_NE(panLeft, nullptr);
    // Real mouse clicks go through Qt's event handling, so the disabled PanRight button below
    // produces no command.
    QTest::mouseClick(panLeft, Qt::LeftButton);
    QTest::mouseClick(ptz().findChild<gui::TSpeedButton*>("ZoomIn"), Qt::LeftButton);
    QTest::mouseClick(ptz().findChild<gui::TSpeedButton*>("PanRight"), Qt::LeftButton); // off: nothing
    focusIn(ptz(), ptz().PresetList);
    // The arrow keys on the focused preset list act like the matching direction buttons, and are
    // likewise ignored when that button is off.
    QTest::keyClick(ptz().PresetList, Qt::Key_Up);    // tilts up
    QTest::keyClick(ptz().PresetList, Qt::Key_Right); // pan right is off: nothing
    // Index 1 is the preset shown as "2", and 2 is the number that goes out.
    ptz().PresetList->SetItemIndex(1);
    QTest::mouseClick(ptz().findChild<gui::TButton*>("GotoPreset"), Qt::LeftButton);

    // Four commands, in the order given: pan left, zoom in, the Up key's tilt, then the preset
    // with 2 as its second field. All of them go to camera 1.
    EXPECT_EQ(host.cameraCommands(1),
              (std::vector<CameraCommand>{{719, 0, 801}, {724, 0, 801}, {721, 0, 801}, {729, 2, 801}}));
    EXPECT_TRUE(host.cameraCommands(2).empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.Busy());
}

TEST_F(CameraPanelsTest, AnUnknownTypeLeavesEverythingOffAndGotoPresetSendsPresetZero)
{
    Torvmain& w = connected();
    // "Back" has a type name that no loaded file matches.
    w.SelectCamera(2);
    w.ptzbtn->Click();
    EXPECT_EQ(ptz().TypeName(), "nobody's cam");
    EXPECT_EQ(ptz().TypeIndex(), -1);
    EXPECT_TRUE(enabledPtzButtons().empty());
    EXPECT_EQ(ptz().PresetList->Count(), 0);
    // Every button is disabled, so none of these clicks or keys produces anything.
    for (gui::TSpeedButton* b : ptz().PtzButtons)
        QTest::mouseClick(b, Qt::LeftButton);
    focusIn(ptz(), ptz().PresetList);
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(ptz().PresetList, Qt::Key(key));
    EXPECT_TRUE(host.cameraCommands(2).empty());

    // No preset listed: the position is -1, so preset 0 goes out.
    ptz().GotoPreset->click();
    // GotoPreset stays clickable without a type, so this is the only command that reaches camera
    // 2.
    EXPECT_EQ(host.cameraCommands(2), (std::vector<CameraCommand>{{729, 0, 801}}));
}

TEST_F(CameraPanelsTest, AnotherCurrentCameraRefreshesBothPanels)
{
    // "other" matches the file "Other" regardless of case, so "Back" gets pan right and nine
    // presets.
    std::vector<FakeCamera> cameras = {CameraOfType("Front", "Acme Dome"), CameraOfType("Back", "other")};
    // The first field decides whether the button is on: Light and Wiper are on, Siren is off, even
    // though Siren has a URL.
    cameras[0].functions[0] = {true, "Light", "Lamp on", false, "/light"};
    cameras[1].functions[0] = {false, "Siren", "Sound it", false, "/siren"};
    cameras[1].functions[1] = {true, "Wiper", "", true, "/wipe"};
    Torvmain& w = connected(cameras);
    w.udbutton->Click();
    w.ptzbtn->Click();
    ASSERT_TRUE(functions().isVisible());
    EXPECT_EQ(functions().FunctionButtons[0]->Caption(), "Light");
    EXPECT_EQ(enabledPtzButtons(), (std::vector<std::string>{"PanLeft", "TiltUp", "ZoomIn"}));

    // Changing the current camera refreshes both open panels in place, without opening them again.
    w.SelectCamera(2);
    EXPECT_EQ(functions().FunctionButtons[0]->Caption(), "Siren");
    EXPECT_FALSE(functions().FunctionButtons[0]->isEnabled());
    EXPECT_EQ(functions().FunctionButtons[1]->Caption(), "Wiper");
    EXPECT_TRUE(functions().FunctionButtons[1]->isEnabled());
    EXPECT_EQ(enabledPtzButtons(), (std::vector<std::string>{"PanRight"}));
    EXPECT_EQ(ptz().PresetList->Count(), 9);

    // A click on the first thumbnail makes "Front" current again.
    const gui::TRect first = w.DrawGrid11->CellRect(0, 0);
    // The click lands 9 pixels inside cell (0,0), the thumbnail of camera 1.
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::LeftButton, {}, QPoint(first.Left + 9, first.Top + 9));
    ASSERT_EQ(w.CurrentCamera(), 1);
    EXPECT_EQ(functions().FunctionButtons[0]->Caption(), "Light");
    EXPECT_EQ(enabledPtzButtons(), (std::vector<std::string>{"PanLeft", "TiltUp", "ZoomIn"}));
    QTest::mouseClick(functions().FunctionButtons[0], Qt::LeftButton);
    QTest::mouseClick(ptz().PtzButtons[0], Qt::LeftButton);
    // Function 1 is sent with 1 as its second field, then pan left. Both go only to "Front", the
    // camera that is current again.
    EXPECT_EQ(host.cameraCommands(1), (std::vector<CameraCommand>{{743, 1, 801}, {719, 0, 801}}));
    EXPECT_TRUE(host.cameraCommands(2).empty());
}

TEST_F(CameraPanelsTest, ClosingAPanelReleasesItsButton)
{
    Torvmain& w = connected();
    w.udbutton->Click();
    w.ptzbtn->Click();
    // Each panel's toggle button stays down while its panel is shown.
    ASSERT_TRUE(w.udbutton->Down());
    ASSERT_TRUE(w.ptzbtn->Down());
    // Closing a panel lifts only its own button; the other panel's button stays down.
    functions().close();
    EXPECT_FALSE(w.udbutton->Down());
    EXPECT_TRUE(w.ptzbtn->Down());
    ptz().close();
    EXPECT_FALSE(w.ptzbtn->Down());
    EXPECT_FALSE(ptz().isVisible());

    // The button shows the panel again, set up afresh.
    w.ptzbtn->Click();
    EXPECT_TRUE(ptz().isVisible());
    // Showing the panel again fills it anew from the current camera, so the three presets come
    // back.
    EXPECT_EQ(ptz().PresetList->Items(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CameraPanelsTest, ExtraFunctionsShowTheRecordsEntriesAndSendTheirNumber)
{
    std::vector<FakeCamera> cameras = {CameraOfType("Front", "Acme Dome")};
    cameras[0].functions[0] = {true, "Light", "Lamp on", false, "/light"};
    cameras[0].functions[1] = {false, "Siren", "Sound the siren", false, "/siren"};
    // Index 15 is function 16. Its caption holds a literal '&', which Qt would otherwise take as a
    // shortcut marker.
    cameras[0].functions[15] = {true, "R&D", "Call the lab", true, "/lab"};
    Torvmain& w = connected(cameras);
    w.udbutton->Click();
    Tuserdefined& f = functions();
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.Caption(), "Extra Functions");
    // Rows are keyed by the 1-based button number. Function 3 was never set, so its button is
    // empty and off.
    const struct {
        int n;
        const char* caption;
        const char* tooltip;
        bool enabled;
    } expected[] = {
        {1, "Light", "Lamp on", true},
        {2, "Siren", "Sound the siren", false},
        {3, "", "", false},
        {16, "R&&D", "Call the lab", true}, // shown as written
    };
    for (const auto& e : expected) {
        // The object names run from Function1 to Function16, while FunctionButtons is 0-based;
        // hence the index 15 and the number 16 below.
        auto* b = f.findChild<gui::TButton*>(QString("Function%1").arg(e.n));
        ASSERT_NE(b, nullptr) << e.n;
        EXPECT_EQ(b->Caption(), e.caption) << e.n;
        EXPECT_EQ(b->toolTip().toStdString(), e.tooltip) << e.n;
        EXPECT_EQ(b->isEnabled(), e.enabled) << e.n;
    }

    QTest::mouseClick(f.FunctionButtons[15], Qt::LeftButton);
    QTest::mouseClick(f.FunctionButtons[1], Qt::LeftButton); // off: nothing
    // The host's answer is not shown, whatever it is.
    host.addFault({.code = 743, .status = 812});
    QTest::mouseClick(f.FunctionButtons[0], Qt::LeftButton);
    // The fault's status ends up as camera 1's last command reply, and no message is shown.
    EXPECT_EQ(w.Manager()->GetCamera(1)->LastCommandReply().Status(), 812);
    // Function 16, then function 1; the disabled Siren button sent nothing in between.
    EXPECT_EQ(host.cameraCommands(1), (std::vector<CameraCommand>{{743, 16, 801}, {743, 1, 801}}));
    EXPECT_TRUE(messages.empty());
}

// The host's name is looked up at login and kept; a request that fails to
// connect makes the next one look it up again, which is where the failure
// to start is injected.
TEST_F(CameraPanelsTest, AFunctionThatCannotStartSaysSoAndARefusedOneSaysNothing)
{
    // Read by the resolver on every lookup, so flipping it decides whether the next lookup
    // succeeds. Only the configured name ever resolves, and it resolves to the loopback address.
    std::atomic<bool> resolves{true};
    const ws::HostResolver previous = ws::SetHostResolver([&resolves](const char* name, uint32_t* addr) {
        if (!resolves || std::string(name) != "cameras.orvalen.test")
            return int(ws::WSAHOST_NOT_FOUND);
        *addr = ws::inet_addr("127.0.0.1");
        return 0;
    });
    // The destructor puts the previous resolver back however the test ends, including an early
    // return from an ASSERT.
    struct Restore {
        ws::HostResolver previous;
        ~Restore() { ws::SetHostResolver(previous); }
    } restore{previous};

    std::vector<FakeCamera> cameras = {CameraOfType("Front", "Acme Dome")};
    cameras[0].functions[0] = {true, "Light", "Lamp on", false, "/light"};
    // The host is reached by name rather than through useHost(), so that lookups pass through the
    // resolver installed above.
    host.start();
    editConfig([&](ConfigRecord& c) {
        c.SetHostAddress("cameras.orvalen.test");
        c.SetHostPort(host.port());
        c.SetUserName("admin");
        c.SetPassword("secret");
        c.SetNoVersionCheck(true);
        c.SetConnectWithMonitoringOff(true);
    });
    host.setCameras(cameras);
    Torvmain& w = start();
    connect();
    ASSERT_TRUE(w.Connected());
    w.udbutton->Click();
    gui::TButton* light = functions().FunctionButtons[0];

    // With the host not listening, the connection is refused. The reply is StatusNoReply with no
    // message, and the next request has to look the name up again.
    host.setListening(false);
    light->click();
    EXPECT_EQ(w.Manager()->GetCamera(1)->LastCommandReply().Status(), StatusNoReply);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.Busy());

    host.setListening(true);
    // That new lookup now fails, so the command cannot start, and the user gets the one problem
    // message.
    resolves = false;
    light->click();
    EXPECT_EQ(messages, std::vector<std::string>{LoadResString(msg::ProblemActioningCommand)});
    EXPECT_EQ(messages[0], "There was a problem actioning this command");
    EXPECT_FALSE(w.Busy());

    resolves = true;
    // Only this third request reaches the host; the two before it never arrived.
    light->click();
    EXPECT_EQ(host.cameraCommands(1), (std::vector<CameraCommand>{{743, 1, 801}}));
    // A request that succeeds adds no message.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(CameraPanelsTest, WithNoCurrentCameraEverythingIsOffAndNothingIsSent)
{
    useHost();
    Torvmain& w = start();
    // Not connected, the buttons are off: their handlers are called directly.
    EXPECT_FALSE(w.ptzbtn->isEnabled());
    // The handlers run as if a click had put the button down; the button's down state is set first
    // for that reason.
    w.ptzbtn->SetDown(true);
    w.ptzbtnClick(w.ptzbtn);
    w.udbutton->SetDown(true);
    w.udbuttonClick(w.udbutton);
    ASSERT_TRUE(ptz().isVisible());
    // With no current camera, the panel opens with every button off, no presets and no type.
    EXPECT_TRUE(enabledPtzButtons().empty());
    EXPECT_EQ(ptz().PresetList->Count(), 0);
    EXPECT_EQ(ptz().TypeIndex(), -1);
    for (gui::TButton* b : functions().FunctionButtons)
        EXPECT_FALSE(b->isEnabled());
    ptz().GotoPreset->click();
    w.SendUserFunction(1);
    // Neither GotoPreset nor SendUserFunction(1) sends anything to the host without a current
    // camera.
    EXPECT_TRUE(host.requests().empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.Busy());
}
