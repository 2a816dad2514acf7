// The Preferences dialog driven headless: hosts.dat and globcap.dat in a
// scratch program folder, the user's actions scripted per modal run, the
// records compared byte for byte with what the record tables say.
#include "app/dialogs/preferences.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "remote/settings/password_scramble.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrNone;
using orv::gui::mrOk;
using orvtest::ModalScript;

namespace {

using orvtest::readFile;

// Bytes placed by offset, as the record tables give them.
template <size_t N> void PutText(std::array<uint8_t, N>& bytes, size_t offset, const std::string& text)
{
    // PutText writes a length-prefixed string: the length byte goes at offset and the characters
    // follow it. at() throws std::out_of_range when offset plus the text runs past N, so a test
    // that places text outside the record fails loudly instead of writing out of bounds.
    bytes.at(offset) = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        bytes.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
}
// Writes the value little-endian, lowest byte first. For example, 8081 is 0x1F91, so it is written
// as 0x91, 0x1F, 0, 0. This matches the port and interval fields the tests compare against.
template <size_t N> void PutInt32(std::array<uint8_t, N>& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}
// A hosts.dat record from the table: name 0, address 256, port 512, user
// 516, password 772, a reserved tail from 1028 (patterned; zero for seed 0).
std::string HostBytes(const std::string& name, const std::string& address, uint32_t port, const std::string& user,
                      const std::string& password, uint8_t reservedSeed)
{
    // The braces zero every byte, so unused text space and a seed-0 tail are all zero. Each record
    // is 1552 bytes, and a hosts.dat with several hosts is these strings placed end to end.
    std::array<uint8_t, 1552> r{};
    PutText(r, 0, name);
    PutText(r, 256, address);
    PutInt32(r, 512, port);
    PutText(r, 516, user);
    PutText(r, 772, password);
    // The loop runs only when reservedSeed is nonzero. Byte i gets (seed + i) mod 256; for
    // example, seed 5 puts 9 at 1028 (1033 mod 256). A distinct tail per host lets the save test
    // prove that replacing a host keeps its own reserved bytes.
    for (size_t i = 1028; reservedSeed && i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(reservedSeed + i);
    // The length constructor is needed because the record holds embedded zero bytes, which a
    // C-string constructor would stop at.
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// Compares every byte and stops at the first difference, reporting its offset, so a write to any
// wrong place in a record is caught.
template <size_t N> void ExpectSameBytes(const std::array<uint8_t, N>& actual, const std::array<uint8_t, N>& expected)
{
    // The casts to int make a failing byte print as a number rather than as a raw character.
    // Because ASSERT_EQ is inside a void helper, it returns only from this helper.
    for (size_t i = 0; i < N; ++i)
        ASSERT_EQ(int(actual[i]), int(expected[i])) << "at offset " << i;
}

// Each test gets fresh records and a scratch folder. The dialog itself lives in the form registry
// and outlives the single Execute calls inside one test.
class PreferencesTest : public ::testing::Test {
protected:
    // Destroying the registry's forms after each test makes the next test start with a new dialog,
    // not one left with another test's hosts or checkbox state.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }

    // Each use goes through the registry, so the test code and the dialog being executed are the
    // same instance.
    TPreferences& dialog() { return FormRegistry::Instance().Get<TPreferences>(); }
    // The tests expect true when the scripted run ends in OK and false after Cancel. The default
    // page is the remote host page.
    bool execute(int page = TPreferences::RemoteHostDetailsPage)
    {
        // drawn receives the caption record; the captions test checks that it ends up equal to
        // what was written to globcap.dat.
        return dialog().Execute(config, extra1, diskman, page, &drawn);
    }
    // hosts.dat is resolved inside the scratch folder, so the tests never touch a real program
    // folder.
    std::string hostsFile() const { return home.file("hosts.dat"); }
    void writeHosts(const std::string& bytes) { ASSERT_TRUE(orvtest::writeFile(hostsFile(), bytes)); }

    orvtest::ScratchHome home;
    ConfigRecord config;
    Extra1Record extra1;
    DiskManRecord diskman;
    GlobalCaptionRecord drawn;
};

} // namespace

// Loading sorts hosts ignoring case and matches the stored host name ignoring case. A trailing
// partial record is skipped without any message.
TEST_F(PreferencesTest, HostsLoadSortedAndTheStoredHostIsFilledIn)
{
    // The 100 bytes of 0x7f are shorter than one 1552-byte record; the count of 2 and the empty
    // box list show they are neither loaded nor reported as damaged.
    writeHosts(HostBytes("Shed", "10.0.0.9", 0, "me", "pw", 1) + HostBytes("attic", "10.0.0.2", 9000, "op", "x", 2)
               + std::string(100, '\x7f'));
    // "SHED" differs in case from the stored "Shed" and still selects it.
    config.SetSelectedHostName("SHED");
    ModalScript script;
    // then<> queues a callback for the next modal run of this form type; its return value becomes
    // that run's modal result.
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.HostCombo->Count(), 2);
        EXPECT_EQ(f.HostCombo->Item(0), "attic");
        // Index 1, because "attic" sorts before "Shed" once case is ignored, even though 'S' comes
        // before 'a' in ASCII.
        EXPECT_EQ(f.HostCombo->ItemIndex(), 1);
        EXPECT_EQ(f.AddressEdit->Text(), "10.0.0.9");
        EXPECT_EQ(f.PortEdit->Text(), "8888"); // a stored 0 shows the usual port
        EXPECT_EQ(f.UserEdit->Text(), "me");
        EXPECT_EQ(f.PasswordEdit->Text(), "pw");
        // Pick fires the same change notification a user's choice would, which refills the
        // address, port and other boxes.
        f.HostCombo->Pick(0); // the user picks the other host
        EXPECT_EQ(f.AddressEdit->Text(), "10.0.0.2");
        EXPECT_EQ(f.PortEdit->Text(), "9000");
        EXPECT_FALSE(f.PageControl1->TabVisible(f.OtherOptionsSheet));
        return int(mrCancel);
    });
    // A run ended with mrCancel makes Execute return false.
    EXPECT_FALSE(execute());
    // No box appears: hosts exist, so there is no hint, and the short tail raises no damage
    // message.
    EXPECT_TRUE(script.boxes.empty());

    config.SetSelectedHostName("gone"); // not in the list: the first host
    // The same script is reused; a new then<> is needed for each Execute.
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.HostCombo->ItemIndex(), 0);
        EXPECT_EQ(f.UserEdit->Text(), "op");
        return int(mrCancel);
    });
    execute();
}

TEST_F(PreferencesTest, WithoutHostsTheHintShowsAndOkStoresWhatWasTyped)
{
    // 400 is not one of the trackbar's intervals, so opening snaps it to the next one up.
    config.SetRefreshInterval(400);
    config.SetAutoConnect(true);
    config.SetConnectWithMonitoringOff(false);
    config.SetNoVersionCheck(false);
    // Snapshots taken here let the checks below compare whole records, so only the bytes the test
    // names may change.
    const ConfigRecord before = config;
    const DiskManRecord diskBefore = diskman;
    // The test expects the text at 536 to be emptied because it contains "weather" in any case,
    // and the text at 792 to be kept because it contains an "@".
    extra1.SetUnusedText536("Nice WEATHER cams");
    extra1.SetUnusedText792("someone@example.invalid");
    const Extra1Record extraBefore = extra1;

    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.AddressEdit->Text(), "");
        EXPECT_EQ(f.PortEdit->Text(), "");
        EXPECT_EQ(f.RefreshTrackBar->Position(), 3); // first interval not below 400 is 500
        // Position 3 is 500 ms between frames, shown as 2 FPS.
        EXPECT_EQ(f.RefreshLabel->Caption(), "2 FPS");
        // The boxes show the opposite of the stored flags: NoVersionCheck false shows as checked,
        // and ConnectWithMonitoringOff false shows as checked.
        EXPECT_TRUE(f.VersionCheck->Checked());
        EXPECT_TRUE(f.MonitoringCheck->Checked());
        f.AddressEdit->SetText("cam.example.invalid");
        f.PortEdit->SetText("8081");
        f.UserEdit->SetText("admin");
        f.PasswordEdit->SetText("s3cret");
        f.MonitoringCheck->SetChecked(false);
        f.VersionCheck->SetChecked(false);
        f.AutoConnectCheck->SetChecked(false);
        // OK sets the modal result only when validation passes; returning ModalResult() lets the
        // script end the run with whatever OK produced.
        f.OKBtn->Click();
        return f.ModalResult();
    });
    EXPECT_TRUE(execute());
    // Without hosts, opening shows this hint once, and no other box appears during the OK.
    EXPECT_EQ(script.boxes, std::vector<std::string>{
        "There are no remote hosts currently defined; click \"New\" to create a new host"});

    // Offsets used below: 608 selected host name, 864 address, 1120 port, 1124 user, 1380
    // password, 2916 refresh interval, 2932 auto connect, 2933 monitoring off.
    auto expected = before.bytes();
    expected[0] = 1;                         // no version check
    PutText(expected, 608, "");              // no host picked
    PutText(expected, 864, "cam.example.invalid");
    PutInt32(expected, 1120, 8081);
    PutText(expected, 1124, "admin");
    PutText(expected, 1380, "s3cret");
    // The stored interval is the snapped 500, not the 400 that was there before.
    PutInt32(expected, 2916, 500);
    expected[2932] = 0;                      // auto connect off
    expected[2933] = 1;                      // monitoring off on connect
    // The whole record is compared, so a stray write anywhere outside the named fields fails the
    // test.
    ExpectSameBytes(config.bytes(), expected);

    // EXTRA1: 536 emptied ("weather"), 792 kept (has "@"); the rest as it was.
    auto extraExpected = extraBefore.bytes();
    // Emptying only zeroes the length byte; the old characters after it stay in place, which is
    // why only byte 536 differs.
    extraExpected[536] = 0;
    ExpectSameBytes(extra1.bytes(), extraExpected);
    // DiskMan is untouched because the tray box was not changed.
    ExpectSameBytes(diskman.bytes(), diskBefore.bytes());

    // globcap.dat: the all-zero record it started from, written back.
    EXPECT_EQ(readFile(home.file("globcap.dat")), std::string(312, '\0'));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(hostsFile()))); // hosts are saved only by Save
}

TEST_F(PreferencesTest, TrackBarPositionsAndTheirLabels)
{
    // stored is the interval in the record, position the expected trackbar position, and label the
    // caption for that position.
    struct Case { int32_t stored; int position; int32_t storedBack; const char* label; };
    const Case cases[] = {
        {0, 0, 10, "Maximum FPS"},
        {-5, 0, 10, "Maximum FPS"},
        {100, 1, 100, "10 FPS"},
        {400, 3, 500, "2 FPS"},
        {2500, 6, 3000, "One frame every 3 secs"},
        {30000, 10, 30000, "One frame every 30 secs"},
        {99999, 10, 30000, "One frame every 30 secs"},
    };
    for (const Case& c : cases) {
        // Zero and negative intervals go to position 0. Anything above the last interval clamps to
        // position 10; otherwise the first interval not below the stored one is chosen, so 2500
        // goes to 6 (3000 ms).
        EXPECT_EQ(TPreferences::RefreshPositionFor(c.stored), c.position) << c.stored;
        EXPECT_EQ(TPreferences::RefreshSpeedText(c.position), c.label);
    }
    // 99999 is beyond every interval, so the trackbar opens at its last position.
    config.SetRefreshInterval(99999);
    config.SetHostPort(80);
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.RefreshTrackBar->Position(), 10);
        // The port is typed so that OK's port check passes and the run can reach the interval
        // store.
        f.PortEdit->SetText("80");
        // Moving the trackbar relabels at once: position 4 is 1000 ms, shown as "1 FPS".
        f.RefreshTrackBar->SetPosition(4);
        EXPECT_EQ(f.RefreshLabel->Caption(), "1 FPS");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    // OK stores the interval of the chosen position, replacing the 99999 that was loaded.
    EXPECT_EQ(config.RefreshInterval(), 1000);
}

TEST_F(PreferencesTest, APortThatIsNotANumberStoresNothing)
{
    const std::string hosts = HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5);
    writeHosts(hosts);
    config.SetSelectedHostName("Home");
    // Both texts are chosen to be emptied on opening: 536 contains "weather" and 792 has no "@".
    extra1.SetUnusedText536("weather");
    extra1.SetUnusedText792("no at sign");
    const ConfigRecord configBefore = config;
    const DiskManRecord diskBefore = diskman;

    ModalScript script;
    script.then<TPreferences>([&](TPreferences& f) {
        f.AddressEdit->SetText("10.9.9.9");
        f.PortEdit->SetText("12a");
        // Save refuses the port as well, so hosts.dat stays byte for byte as written, reserved
        // tail included.
        f.SaveBtn->Click();
        EXPECT_EQ(readFile(hostsFile()), hosts);
        f.OKBtn->Click();
        EXPECT_EQ(f.ModalResult(), mrNone); // the dialog stays open
        // The tray change is dropped by the Cancel that follows, so DiskMan stays unchanged.
        f.TrayCheck->SetChecked(false);
        return int(mrCancel);
    });
    EXPECT_FALSE(execute());
    // One box from Save and one from OK, with the same text.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"Port must be a number", "Port must be a number"}));
    EXPECT_EQ(readFile(hostsFile()), hosts);
    ExpectSameBytes(config.bytes(), configBefore.bytes());
    ExpectSameBytes(diskman.bytes(), diskBefore.bytes());
    // Only the opening step touched EXTRA1: both unused texts emptied.
    Extra1Record opened;
    opened.SetUnusedText536("weather");
    opened.SetUnusedText792("no at sign");
    auto extraExpected = opened.bytes();
    extraExpected[536] = 0;
    extraExpected[792] = 0;
    ExpectSameBytes(extra1.bytes(), extraExpected);
    // globcap.dat is written only on OK, so a cancelled run does not create it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.file("globcap.dat"))));

    // The parser rejects trailing letters, empty or blank text, a lone sign, hex notation, values
    // beyond the integer range and inner spaces.
    for (const char* text : {"12a", "", " ", "-", "0x10", "99999999999", "1 2"})
        EXPECT_FALSE(TPreferences::ParsePort(text).has_value()) << text;
    // Surrounding spaces are trimmed, and a minus sign is accepted by the parser itself.
    EXPECT_EQ(TPreferences::ParsePort(" 8888 "), 8888);
    EXPECT_EQ(TPreferences::ParsePort("-1"), -1);
}

TEST_F(PreferencesTest, SavingUnderAnExistingNameReplacesTheHostAndKeepsItsReservedBytes)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5) + HostBytes("Attic", "10.0.0.3", 81, "a", "b", 9));
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // New makes the name box editable with a placeholder name, clears the address and fills in
        // the usual port.
        f.NewBtn->Click();
        EXPECT_EQ(f.HostCombo->Style(), gui::TComboBoxStyle::csDropDown);
        EXPECT_EQ(f.HostCombo->Text(), "Type Host Name");
        EXPECT_EQ(f.PortEdit->Text(), "8888");
        EXPECT_EQ(f.AddressEdit->Text(), "");
        // "home" matches the existing "Home" ignoring case, so Save replaces that host, takes the
        // name as typed and keeps its seed-5 reserved tail.
        f.HostCombo->SetText("home");
        f.AddressEdit->SetText("192.168.1.5");
        f.PortEdit->SetText("8080");
        f.UserEdit->SetText("viewer");
        f.PasswordEdit->SetText("pass");
        f.SaveBtn->Click();
        // After Save, the box returns to a fixed list that holds the saved name.
        EXPECT_EQ(f.HostCombo->Style(), gui::TComboBoxStyle::csDropDownList);
        EXPECT_EQ(f.HostCombo->Count(), 2);
        EXPECT_EQ(f.HostCombo->Text(), "home");
        // Index 1, since "Attic" sorts before "home".
        EXPECT_EQ(f.HostCombo->ItemIndex(), 1);
        f.HostCombo->Pick(0); // the change notification is back
        EXPECT_EQ(f.AddressEdit->Text(), "10.0.0.3");

        // Barn is a new host: the user and password stay empty, the port keeps the 8888 that New
        // filled in, and its reserved tail is zero.
        f.NewBtn->Click();
        f.HostCombo->SetText("Barn");
        f.AddressEdit->SetText("10.0.0.7");
        f.SaveBtn->Click();
        return int(mrCancel);
    });
    execute();
    // The file is rewritten in sorted order, one 1552-byte record per host.
    EXPECT_EQ(readFile(hostsFile()), HostBytes("Attic", "10.0.0.3", 81, "a", "b", 9)
                                        + HostBytes("Barn", "10.0.0.7", 8888, "", "", 0)
                                        + HostBytes("home", "192.168.1.5", 8080, "viewer", "pass", 5));
}

TEST_F(PreferencesTest, DeleteAsksRefusesTheLastHostAndDoesNothingWithoutHosts)
{
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // With no hosts, Delete does nothing: it shows no message and creates no file.
        f.DeleteBtn->Click(); // no hosts: nothing, no message
        return int(mrCancel);
    });
    execute();
    EXPECT_EQ(script.boxes.size(), 1u); // only the "no remote hosts" hint of the opening
    EXPECT_FALSE(QFile::exists(QString::fromStdString(hostsFile())));

    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5) + HostBytes("Attic", "10.0.0.3", 81, "a", "b", 9));
    config.SetSelectedHostName("Home");
    script.boxes.clear();
    // boxAnswers answer the confirmation boxes in order: the first Delete gets No, the second gets
    // Yes.
    script.boxAnswers = {gui::mrNo, gui::mrYes};
    script.then<TPreferences>([&](TPreferences& f) {
        f.DeleteBtn->Click(); // No: kept
        EXPECT_EQ(f.HostCombo->Count(), 2);
        f.DeleteBtn->Click(); // Yes
        EXPECT_EQ(f.HostCombo->Count(), 1);
        // After deleting, the remaining host is selected and its details fill the boxes.
        EXPECT_EQ(f.HostCombo->ItemIndex(), 0);
        EXPECT_EQ(f.AddressEdit->Text(), "10.0.0.3");
        // Delete rewrites hosts.dat at once, without waiting for OK.
        EXPECT_EQ(readFile(hostsFile()), HostBytes("Attic", "10.0.0.3", 81, "a", "b", 9));
        // The last host cannot be deleted; this shows a refusal box and asks no confirmation.
        f.DeleteBtn->Click(); // the last one stays
        EXPECT_EQ(f.HostCombo->Count(), 1);
        return int(mrCancel);
    });
    execute();
    // Both confirmations name Home, because the first was refused and Home was still selected.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"Delete Home - Are you sure?", "Delete Home - Are you sure?",
                                                      "Only one record left; cannot delete"}));
}

TEST_F(PreferencesTest, PasswordButtonsAskAsTheRulesSayAndStoreOnlyOnOk)
{
    struct Case {
        const char* name;
        std::string storedAdmin;
        bool userButton;
        std::vector<std::string> answers; // "<cancel>" cancels the prompt
        std::vector<std::string> prompts;
        std::vector<std::string> boxes;
        std::string admin, user; // plain passwords after OK
    };
    // Without a stored administrator password, no existing one is asked for. The user button asks
    // for the administrator's first. A wrong answer stops with a box. An empty new password or a
    // cancelled confirmation changes nothing, without any box.
    const Case cases[] = {
        {"first admin password", "", false, {"a1", "a1"},
         {"Enter New Administrator Password", "Confirm New Administrator Password"},
         {"Administrator Password Successfully Changed"}, "a1", ""},
        {"wrong existing password", "old", true, {"bad"},
         {"Enter Existing Administrator Password"},
         {"Incorrect Administrator Password - Try Again"}, "old", ""},
        {"user password after the admin one", "old", true, {"old", "u1", "u1"},
         {"Enter Existing Administrator Password", "Enter New User Password", "Confirm New User Password"},
         {"User Password Successfully Changed"}, "old", "u1"},
        {"confirmation differs", "old", false, {"old", "n1", "n2"},
         {"Enter Existing Administrator Password", "Enter New Administrator Password",
          "Confirm New Administrator Password"},
         {"Confirmation failed; try again"}, "old", ""},
        {"empty new password changes nothing", "old", false, {"old", "", "x"},
         {"Enter Existing Administrator Password", "Enter New Administrator Password",
          "Confirm New Administrator Password"},
         {}, "old", ""},
        {"cancelled confirmation changes nothing", "", true, {"u9", "<cancel>"},
         {"Enter New User Password", "Confirm New User Password"}, {}, "", ""},
    };
    // One host exists so that the no-hosts hint does not appear in the boxes of any case.
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets both stored passwords so it does not inherit the previous case's
        // result.
        extra1.SetScrambledAdminPassword(ScramblePassword(c.storedAdmin));
        extra1.SetScrambledUserPassword("");
        // A fresh script per case keeps prompts and boxes limited to that case.
        ModalScript script;
        script.then<TPreferences>([&](TPreferences& f) {
            (c.userButton ? f.SetUserPwBtn : f.SetAdminPwBtn)->Click();
            // Nothing reaches EXTRA1 before OK.
            EXPECT_EQ(extra1.ScrambledAdminPassword(), ScramblePassword(c.storedAdmin));
            EXPECT_EQ(extra1.ScrambledUserPassword(), "");
            f.OKBtn->Click();
            return f.ModalResult();
        });
        // Answers are consumed by the password prompts in the order they open.
        for (const std::string& a : c.answers)
            a == "<cancel>" ? script.cancelPassword() : script.password(a);
        ASSERT_TRUE(execute());
        EXPECT_EQ(script.prompts, c.prompts);
        EXPECT_EQ(script.boxes, c.boxes);
        // Expected passwords are compared in their scrambled form; an expected empty password is
        // scrambled too.
        EXPECT_EQ(extra1.ScrambledAdminPassword(), ScramblePassword(c.admin));
        EXPECT_EQ(extra1.ScrambledUserPassword(), ScramblePassword(c.user));
    }

    // Cancel keeps the stored passwords whatever was typed.
    extra1.SetScrambledAdminPassword("");
    // The dialog accepts the new password here, but Cancel must drop it.
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        f.SetAdminPwBtn->Click();
        return int(mrCancel);
    });
    // The new password and its confirmation match, so only the Cancel keeps it from being stored.
    script.password("zz").password("zz");
    EXPECT_FALSE(execute());
    EXPECT_EQ(extra1.ScrambledAdminPassword(), "");
}

TEST_F(PreferencesTest, CheckBoxesStoreAndTheTrayOrPasswordBoxesAskForARestart)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    // These stored values must show in the boxes and survive an OK that changes nothing.
    diskman.SetShowTrayIcon(true);
    extra1.SetAviFrameRate(12);
    extra1.SetPasswordForEverything(true);
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // The test expects the restart mark to be clear right after opening, even though filling
        // the boxes set it.
        EXPECT_FALSE(f.RestartNeeded()); // filling the boxes set the mark; it is cleared after
        EXPECT_TRUE(f.AnyPwCheck->Checked());
        EXPECT_EQ(f.AviFrameRateEdit->Value(), 12);
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    // An unchanged OK asks for no restart.
    EXPECT_TRUE(script.boxes.empty());

    script.then<TPreferences>([](TPreferences& f) {
        // The password check and the tray change each call for a restart, yet only one box
        // appears.
        f.AdminPwCheck->SetChecked(true);
        f.TrayCheck->SetChecked(false);
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Restart Orvalen Remote Control for these changes to take effect"});
    EXPECT_FALSE(diskman.ShowTrayIcon());
    EXPECT_TRUE(extra1.AdminPasswordRequired());
    EXPECT_FALSE(extra1.UserPasswordRequired());
    // Boxes left alone keep their stored values through OK.
    EXPECT_TRUE(extra1.PasswordForEverything());
    EXPECT_EQ(extra1.AviFrameRate(), 12);
}

// EXTRA1 after OK, byte for byte: the frame rate at 518, the three password
// boxes at 519-521 and both passwords at 1048 and 1304; every other byte,
// unnamed ones included, as it was.
TEST_F(PreferencesTest, OkWritesExtra1FieldsAtTheirOffsetsAndCarriesTheRest)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    auto& bytes = extra1.bytes();
    // The pattern (i*7+3) mod 256 gives neighbouring bytes different values, so a write one byte
    // off its field changes the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    // Texts are chosen so that opening keeps them: "kept" has no "weather" and 792 has an "@".
    PutText(bytes, 536, "kept");
    PutText(bytes, 792, "me@example.invalid");
    // Empty stored passwords mean the administrator button asks only for a new password and its
    // confirmation.
    PutText(bytes, 1048, "");
    PutText(bytes, 1304, "");
    bytes[518] = 10;
    // All three password boxes start unchecked, so checking them changes bytes 519 to 521.
    bytes[519] = bytes[520] = bytes[521] = 0;
    const auto before = bytes;

    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        EXPECT_EQ(f.AviFrameRateEdit->Value(), 10);
        f.AviFrameRateEdit->SetValue(25);
        f.AdminPwCheck->SetChecked(true);
        f.UserPwCheck->SetChecked(true);
        f.AnyPwCheck->SetChecked(true);
        f.SetAdminPwBtn->Click();
        f.SetUserPwBtn->Click();
        f.OKBtn->Click();
        return f.ModalResult();
    });
    script.password("adm").password("adm");                 // the first administrator password
    script.password("adm").password("usr").password("usr"); // the user's, asking the administrator's first
    ASSERT_TRUE(execute());
    // The two success boxes come from the buttons; the restart box comes last, from OK.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"Administrator Password Successfully Changed",
                                                      "User Password Successfully Changed",
                                                      "Restart Orvalen Remote Control for these changes to take effect"}));

    auto expected = before;
    expected[518] = 25;
    // Each checked password box is stored as 1.
    expected[519] = expected[520] = expected[521] = 1;
    // The passwords are stored scrambled, as length-prefixed text.
    PutText(expected, 1048, ScramblePassword("adm"));
    PutText(expected, 1304, ScramblePassword("usr"));
    ExpectSameBytes(extra1.bytes(), expected);
}

TEST_F(PreferencesTest, CaptionsPageEditsAndStoresTheCaptionRecord)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    gui::TFont fontAsked;
    gui::TColor colourAsked = 0;
    // The font and colour choosers are replaced for this scope; each records what the dialog
    // passed in and hands back a fixed choice.
    gui::ScopedServices dialogs({
        .chooseFont = [&](gui::TFont& font) {
            fontAsked = font;
            font.Name = std::string(40, 'F'); // longer than the record holds
            font.Size = 14;
            font.Color = 0x00112233;
            font.Style = gui::fsBold | gui::fsUnderline;
            return true;
        },
        .chooseColor = [&](gui::TColor& colour) {
            colourAsked = colour;
            colour = 0x0000FF00; // green
            return true;
        },
    });
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // Passing CaptionsPage to Execute opens the dialog on that page.
        EXPECT_EQ(f.PageControl1->ActivePage(), f.CaptionsSheet);
        EXPECT_TRUE(f.NoCaptionRadio->Checked());
        // The field buttons and their label are disabled while "no caption" is chosen, and enabled
        // once a custom caption is.
        EXPECT_FALSE(f.FieldButtons[0]->isEnabled());
        EXPECT_FALSE(f.AddFieldLabel->isEnabled());
        f.CustomCaptionRadio->SetChecked(true);
        EXPECT_TRUE(f.FieldButtons[0]->isEnabled());
        f.CaptionEdit->SetText("At ");
        // Each field button appends its token and a space to the template, giving "At " +
        // "<SHORTDATE> " + "<CAMNAME> ".
        f.FieldButtons[0]->Click(); // Short Date
        f.FieldButtons[4]->Click(); // Camname
        EXPECT_EQ(f.CaptionEdit->Text(), "At <SHORTDATE> <CAMNAME> ");
        f.SelectFontBtn->Click();
        f.SelectColorBtn->Click();
        // The swatch is painted with the chosen colour; pixel (8, 8) lies inside it.
        EXPECT_EQ(f.ColorSwatch->Picture().Image().pixel(8, 8), qRgb(0, 255, 0));
        f.WriteLastPicCheck->SetChecked(true);
        f.BottomRadio->SetChecked(true);
        f.CenterRadio->SetChecked(true);
        f.ColorRadio->SetChecked(true);
        f.PreviewBtn->Click();
        const QImage& preview = f.PreviewImage->Picture().Image();
        EXPECT_EQ(preview.pixel(2, 2), qRgb(192, 192, 192));  // silver around the caption
        EXPECT_EQ(preview.pixel(11, 11), qRgb(0, 255, 0));    // the caption's background from (10, 10)
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(dialog().Execute(config, extra1, diskman, TPreferences::CaptionsPage, &drawn));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(fontAsked.Size, 0); // the dialog starts from the record (all zero)
    EXPECT_EQ(colourAsked, 0u);

    // Record layout: 0 captions on, 1 template, 257 font name, 292 font colour, 296 size, 298
    // style, 299 write last picture, 300 fill, 304 background colour, 308 vertical place, 309
    // horizontal place.
    std::array<uint8_t, 312> expected{};
    expected[0] = 1;
    PutText(expected, 1, "At <SHORTDATE> <CAMNAME> ");
    // The 40-character font name is cut to the 32 characters the record holds.
    PutText(expected, 257, std::string(32, 'F'));
    PutInt32(expected, 292, 0x00112233);
    expected[296] = 14;
    // The test expects the style byte 1|4 for the bold and underline the chooser returned.
    expected[298] = 1 | 4;
    expected[299] = 1;
    expected[300] = 0;  // filled with the colour
    PutInt32(expected, 304, 0x0000FF00);
    expected[308] = 1;  // bottom
    expected[309] = 2;  // centre
    // The file and the record handed back through drawn must both equal the expected bytes.
    EXPECT_EQ(readFile(home.file("globcap.dat")), std::string(reinterpret_cast<const char*>(expected.data()), 312));
    ExpectSameBytes(drawn.bytes(), expected);
}

TEST_F(PreferencesTest, ABadStoredTemplateStillOpensAndPreviewSaysWhy)
{
    // The template has an opening "<" with no closing ">", so it cannot be parsed.
    GlobalCaptionRecord bad;
    bad.SetCaptionsOn(true);
    bad.SetCaptionTemplate("<CAMNAME");
    SaveGlobalCaptionRecord(home.file("globcap.dat"), bad);
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // Opening does not check the template; it shows it as stored.
        EXPECT_EQ(f.CaptionEdit->Text(), "<CAMNAME");
        f.PreviewBtn->Click();
        // The failed preview draws no caption, so the image stays silver there.
        EXPECT_EQ(f.PreviewImage->Picture().Image().pixel(12, 12), qRgb(192, 192, 192));
        return int(mrCancel);
    });
    EXPECT_FALSE(execute(TPreferences::CaptionsPage));
    // The only box comes from Preview; neither opening nor Cancel reports the bad template.
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Unmatched \"<\" in caption"});
}

TEST_F(PreferencesTest, RealClicksAndKeysReachTheHandlers)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5) + HostBytes("Attic", "10.0.0.3", 81, "a", "b", 9));
    config.SetSelectedHostName("Home");
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // The dialog is shown so that QTest's key and mouse events reach real widgets.
        f.show();
        f.HostCombo->setFocus();
        // Up moves from Home at index 1 to Attic at index 0 of the sorted list, and the change
        // notification fills in Attic's address.
        QTest::keyClick(f.HostCombo, Qt::Key_Up); // the user moves to "Attic"
        EXPECT_EQ(f.AddressEdit->Text(), "10.0.0.3");
        QTest::mouseClick(f.NewBtn, Qt::LeftButton);
        EXPECT_EQ(f.PortEdit->Text(), "8888");
        f.PortEdit->clear();
        QTest::keyClicks(f.PortEdit, "12a");
        // OK refuses "12a", so the dialog stays open.
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.PortEdit->clear();
        QTest::keyClicks(f.PortEdit, "99");
        QTest::keyClick(f.PortEdit, Qt::Key_Return); // Enter presses the default button, OK
        f.hide();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    // The port typed after the refusal is the one stored.
    EXPECT_EQ(config.HostPort(), 99);
    // The placeholder name New put in the box was never replaced, so OK stores it as the host
    // name.
    EXPECT_EQ(config.SelectedHostName(), "Type Host Name");
}

// Texts the records and the host hold one byte a character, in Windows-1252:
// a euro sign or an umlaut typed in the boxes reaches CONFIG and hosts.dat
// as its byte and comes back as typed.
TEST_F(PreferencesTest, Windows1252TextsReachTheRecordsByteForByteAndComeBack)
{
    // "ä" and "ö" in the user name, "€" in the password and "ü" in the host name each exist in
    // Windows-1252 as a single byte.
    const QString user = QString::fromUtf8("p\u00e4ssw\u00f6rd");
    const QString password = QString::fromUtf8("p\u20acssw\u20acrd");
    const QString name = QString::fromUtf8("K\u00fcche");
    ModalScript script;
    script.then<TPreferences>([&](TPreferences& f) {
        f.NewBtn->Click();
        f.HostCombo->setEditText(name);
        f.AddressEdit->setText("10.0.0.5");
        f.UserEdit->setText(user);
        f.PasswordEdit->setText(password);
        f.SaveBtn->Click();
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    script.boxes.clear(); // the "no remote hosts" hint
    // "ü" is stored as the single byte 0xFC.
    EXPECT_EQ(config.SelectedHostName(), "K\xfc" "che");
    EXPECT_EQ(config.UserName(), "p\xe4ssw\xf6rd");
    // The euro sign is stored as 0x80, its Windows-1252 byte.
    EXPECT_EQ(config.Password(), "p\x80ssw\x80rd");
    // The host is new, so its reserved tail is zero.
    EXPECT_TRUE(readFile(hostsFile()) == HostBytes("K\xfc" "che", "10.0.0.5", 8888, "p\xe4ssw\xf6rd", "p\x80ssw\x80rd", 0));

    script.then<TPreferences>([&](TPreferences& f) {
        // The second run reads the same bytes back and shows the original characters.
        EXPECT_EQ(f.HostCombo->currentText(), name);
        EXPECT_EQ(f.UserEdit->text(), user);
        EXPECT_EQ(f.PasswordEdit->text(), password);
        return int(mrCancel);
    });
    execute();
    // A host exists now, so the no-hosts hint no longer appears.
    EXPECT_TRUE(script.boxes.empty());
}

// A character no byte of the records can hold is refused at Save and at OK
// with a message that names the field; nothing is stored and the dialog
// stays open.
TEST_F(PreferencesTest, ACharacterNoByteHoldsIsRefusedNamingTheField)
{
    const std::string hosts = HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5);
    writeHosts(hosts);
    config.SetSelectedHostName("Home");
    const ConfigRecord before = config;
    // The check mark U+2713 has no Windows-1252 byte, so no record can hold it.
    const QString tick = QString::fromUtf8("p\u2713");
    const struct {
        const char* field;
        std::function<void(TPreferences&)> type;
    } cases[] = {
        {"Host Name", [&](TPreferences& f) { f.NewBtn->Click(), f.HostCombo->setEditText(tick); }},
        {"Address", [&](TPreferences& f) { f.AddressEdit->setText(tick); }},
        {"User Name", [&](TPreferences& f) { f.UserEdit->setText(tick); }},
        {"Password", [&](TPreferences& f) { f.PasswordEdit->setText(tick); }},
    };
    // Every box is the field's name in quotes followed by this text.
    const std::string why = " holds a character that cannot be stored (U+2713): settings hold only the characters "
                            "of the Windows-1252 code page";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ModalScript script;
        script.then<TPreferences>([&](TPreferences& f) {
            c.type(f);
            f.SaveBtn->Click();
            // Both Save and OK refuse, each with its own box, and OK leaves the dialog open.
            f.OKBtn->Click();
            EXPECT_EQ(f.ModalResult(), mrNone);
            return int(mrCancel);
        });
        EXPECT_FALSE(execute());
        const std::string box = "\"" + std::string(c.field) + "\"" + why;
        EXPECT_EQ(script.boxes, (std::vector<std::string>{box, box}));
        // Neither hosts.dat nor CONFIG changes in any case.
        EXPECT_EQ(readFile(hostsFile()), hosts);
        ExpectSameBytes(config.bytes(), before.bytes());
    }

    // The caption's template, on its own page, is checked at OK too.
    ModalScript script;
    script.then<TPreferences>([&](TPreferences& f) {
        f.CustomCaptionRadio->SetChecked(true);
        f.CaptionEdit->setText(tick);
        // The template is checked at OK even while another page is showing.
        f.PageControl1->SetActivePage(f.RemoteHostSheet);
        f.OKBtn->Click();
        EXPECT_EQ(f.ModalResult(), mrNone);
        // After the refusal, the dialog switches to the page holding the refused field.
        EXPECT_EQ(f.PageControl1->ActivePage(), f.CaptionsSheet); // where the named field is
        return int(mrCancel);
    });
    EXPECT_FALSE(execute());
    EXPECT_EQ(script.boxes, std::vector<std::string>{"\"Custom Caption\"" + why});
    // The refused OK writes no caption record.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.file("globcap.dat"))));
}

// A record of random bytes in hosts.dat is left out and said once, naming
// the file; with no host left, the boxes show CONFIG's host, so OK without
// a change keeps it.
TEST_F(PreferencesTest, ADamagedHostRecordIsLeftOutAndOkKeepsConfigsHost)
{
    // One full 1552-byte record of pseudo-random bytes from a fixed seed, the same on every run;
    // being full length, it counts as one damaged record rather than a short tail.
    std::string random(1552, '\0');
    uint32_t seed = 2463534242u;
    for (char& b : random) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        b = static_cast<char>(seed);
    }
    writeHosts(random);
    // CONFIG holds a host that is not in hosts.dat; with an empty list, these values fill the
    // boxes.
    config.SetSelectedHostName("Office");
    config.SetHostAddress("10.1.2.3");
    config.SetHostPort(8081);
    config.SetUserName("op");
    config.SetPassword("pw");
    const ConfigRecord before = config;
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        // The damaged record is left out, so the list is empty.
        EXPECT_EQ(f.HostCombo->Count(), 0);
        EXPECT_EQ(f.AddressEdit->Text(), "10.1.2.3");
        EXPECT_EQ(f.PortEdit->Text(), "8081");
        EXPECT_EQ(f.UserEdit->Text(), "op");
        EXPECT_EQ(f.PasswordEdit->Text(), "pw");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    // The damage box comes first and names the file, followed by the no-hosts hint.
    EXPECT_EQ(script.boxes,
              (std::vector<std::string>{"\"" + hostsFile() + "\" holds 1 damaged host record; left out of the list",
                                        "There are no remote hosts currently defined; click \"New\" to create a new host"}));
    EXPECT_EQ(config.SelectedHostName(), "Office");
    EXPECT_EQ(config.HostAddress(), "10.1.2.3");
    EXPECT_EQ(config.HostPort(), 8081);
    EXPECT_EQ(config.UserName(), "op");
    EXPECT_EQ(config.Password(), "pw");
    EXPECT_EQ(readFile(hostsFile()), random) << "the file is rewritten only by Save or Delete";
}

// "New" as the user meets it: the placeholder is selected when the box gets
// the focus, so typing replaces it; a name typed in another case than an
// existing host's is saved as typed, also when the focus leaves the box.
TEST_F(PreferencesTest, NewHostNamesAreTakenAsTyped)
{
    writeHosts(HostBytes("Zeta Office", "10.0.0.1", 8888, "u", "p", 5));
    config.SetSelectedHostName("Zeta Office");
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        f.show();
        f.activateWindow();
        // The window has to be active for focus changes and typed keys to reach the name box.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.NewBtn, Qt::LeftButton);
        // New moves the focus to the name box.
        EXPECT_TRUE(f.HostCombo->hasFocus());
        QTest::keyClicks(f.HostCombo, "Lab");
        // The placeholder was selected on focus, so typing replaced it instead of adding to it.
        EXPECT_EQ(f.HostCombo->currentText(), "Lab");
        f.PortEdit->setFocus(); // away and back: selected again
        f.HostCombo->setFocus();
        // Focusing the box again selects "Lab", so the new name replaces it.
        QTest::keyClicks(f.HostCombo, "ZETA OFFICE");
        // Leaving the box must not swap the typed name for the existing host's spelling.
        QTest::mouseClick(f.AddressEdit, Qt::LeftButton);
        QTest::keyClicks(f.AddressEdit, "10.0.0.2");
        QTest::mouseClick(f.SaveBtn, Qt::LeftButton);
        EXPECT_EQ(f.HostCombo->Text(), "ZETA OFFICE");
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        f.hide();
        return f.ModalResult();
    });
    ASSERT_TRUE(execute());
    EXPECT_EQ(config.SelectedHostName(), "ZETA OFFICE");
    // The name matches "Zeta Office" ignoring case, so the record is replaced: it takes the typed
    // spelling and keeps its seed-5 tail, while the user and password are empty because none were
    // typed after New.
    EXPECT_TRUE(readFile(hostsFile()) == HostBytes("ZETA OFFICE", "10.0.0.2", 8888, "", "", 5));
}

// The password prompt refuses at its OK what the settings cannot hold,
// naming the prompt; the password stays as it was.
TEST_F(PreferencesTest, ThePasswordPromptRefusesACharacterNoByteHolds)
{
    writeHosts(HostBytes("Home", "10.0.0.1", 8888, "u", "p", 5));
    ModalScript script;
    script.then<TPreferences>([](TPreferences& f) {
        f.SetAdminPwBtn->Click();
        f.OKBtn->Click();
        return f.ModalResult();
    });
    // This callback handles the first password prompt itself instead of a scripted answer.
    script.then<Tgetpwstring>([](Tgetpwstring& p) {
        p.Edit1->setText(QString::fromUtf8("p\u2713"));
        p.OKBtn->click();
        // The prompt refuses at its OK and stays open; the callback then cancels it.
        EXPECT_EQ(p.ModalResult(), mrNone);
        return int(mrCancel);
    });
    script.password("x");
    ASSERT_TRUE(execute());
    EXPECT_EQ(script.boxes, std::vector<std::string>{"\"Enter New Administrator Password\" holds a character that "
                                                     "cannot be stored (U+2713): settings hold only the characters "
                                                     "of the Windows-1252 code page"});
    // The refused and then cancelled prompt stores nothing, so the administrator password is still
    // empty after the dialog's OK.
    EXPECT_EQ(extra1.ScrambledAdminPassword(), "");
}
