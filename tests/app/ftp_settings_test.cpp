// The FTP settings dialogs: FTPSETTINGS shown and stored at its offsets (the
// rest carried), Cancel changing nothing, the main window's handler writing
// the record to the store at once; the per-camera dialog's OK checks.
#include "app/dialogs/ftpsettingdlg.h"
#include "app/dialogs/percamftpdlg.h"
#include "app/form_registry.h"
#include "main_window_fixture.h"
#include "modal_script.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrOk;
using orvtest::ModalScript;

namespace {

// A record whose every byte is set (byte i = i x 31 + 7), so that a byte
// the dialog must not touch shows when it does.
FtpSettingsRecord Patterned()
{
    // The pattern wraps modulo 256: byte 1 is 38, and byte 9 is 286 - 256 = 30.
    FtpSettingsRecord r;
    for (size_t i = 0; i < r.bytes().size(); ++i)
        r.bytes()[i] = static_cast<uint8_t>(i * 31 + 7);
    return r;
}

// This writes text in the record's layout: one length byte at offset, then the characters. Bytes
// past the text are left alone, so the expected array keeps the pattern there.
template <size_t N> void PutText(std::array<uint8_t, N>& bytes, size_t offset, const std::string& text)
{
    bytes.at(offset) = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

struct FtpDialogTest : ::testing::Test {
    // Forms are owned by the registry and are destroyed after each test, so each test gets fresh
    // dialogs.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    Tftpsettingdlg& dialog() { return FormRegistry::Instance().Get<Tftpsettingdlg>(); }
    Tpercamftpdlg& perCamera() { return FormRegistry::Instance().Get<Tpercamftpdlg>(); }
};

} // namespace

TEST_F(FtpDialogTest, OkStoresTheTextsCutTo255AndTheOptionsAtTheirOffsets)
{
    FtpSettingsRecord record = Patterned();
    // The setters run after the pattern, so the fields the dialog shows start with known values
    // while every other byte keeps the pattern.
    record.SetRemoteHost("ftp.old");
    record.SetPassword("old");
    record.SetUsePassiveMode(true);
    record.SetWriteLogFile(false);
    // At 300 characters the password is longer than one length byte can count; only the first 255
    // are expected to be stored.
    const std::string password(300, 'p');
    ModalScript script;
    script.then<Tftpsettingdlg>([&](Tftpsettingdlg& f) {
        EXPECT_EQ(f.Caption(), "FTP Global Settings");
        EXPECT_EQ(f.RemoteHostEdit->Text(), "ftp.old");
        EXPECT_EQ(f.PasswordEdit->Text(), "old");
        EXPECT_EQ(f.PasswordEdit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(f.PassiveCheck->Checked());
        EXPECT_FALSE(f.LogFileCheck->Checked());
        f.RemoteHostEdit->SetText("ftp.example.invalid");
        f.UserNameEdit->SetText("cam");
        f.PasswordEdit->SetText(password);
        f.RemotePathEdit->SetText("/up");
        f.AlarmPathEdit->SetText("/alarm");
        f.PassiveCheck->SetChecked(false);
        f.LogFileCheck->SetChecked(true);
        f.OKBtn->click();
        return f.ModalResult();
    });
    // This snapshot, taken after the setup above, is the baseline that the expected bytes start
    // from.
    const FtpSettingsRecord before = record;
    ASSERT_TRUE(dialog().Execute(record));

    // In the expected record, the four texts sit 256 bytes apart (one length byte plus up to 255
    // characters), passive mode is at 1024, the log-file flag at 1025 and the alarm path at 1026.
    auto expected = before.bytes();
    PutText(expected, 0, "ftp.example.invalid");
    PutText(expected, 256, "cam");
    PutText(expected, 512, password.substr(0, 255));
    PutText(expected, 768, "/up");
    expected[1024] = 0;
    expected[1025] = 1;
    PutText(expected, 1026, "/alarm");
    // The check goes byte by byte so a failure names its offset; ASSERT stops at the first one.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(record.bytes()[i]), int(expected[i])) << "at offset " << i;
}

// A character no byte of the record holds is refused at OK, naming the
// field; the dialog stays open and the record keeps what it held.
TEST_F(FtpDialogTest, ACharacterNoByteHoldsIsRefusedNamingTheField)
{
    FtpSettingsRecord record = Patterned();
    const FtpSettingsRecord before = record;
    ModalScript script;
    script.then<Tftpsettingdlg>([&](Tftpsettingdlg& f) {
        f.RemotePathEdit->setText(QString::fromUtf8("/caf\u00e9"));
        // é (U+00E9) has a Windows-1252 byte but the check mark (U+2713) does not, so only the
        // user name is refused.
        f.UserNameEdit->setText(QString::fromUtf8("cam \u2713"));
        f.OKBtn->click();
        // A refused OK leaves no modal result, so the dialog stays open; the script then cancels
        // it.
        EXPECT_EQ(f.ModalResult(), gui::mrNone);
        return int(mrCancel);
    });
    EXPECT_FALSE(dialog().Execute(record));
    EXPECT_EQ(script.boxes, std::vector<std::string>{"\"Username\" holds a character that cannot be stored (U+2713): settings hold only the characters of the "
               "Windows-1252 code page"});
    // Even the path, which could have been stored, is not written.
    EXPECT_EQ(record, before);
}

TEST_F(FtpDialogTest, CancelLeavesTheRecordAsItWas)
{
    FtpSettingsRecord record = Patterned();
    const FtpSettingsRecord before = record;
    ModalScript script;
    script.then<Tftpsettingdlg>([](Tftpsettingdlg& f) {
        f.RemoteHostEdit->SetText("changed");
        // The script flips whatever the box shows, so the test does not depend on the pattern's
        // value.
        f.PassiveCheck->SetChecked(!f.PassiveCheck->Checked());
        f.CancelBtn->click();
        return f.ModalResult();
    });
    EXPECT_FALSE(dialog().Execute(record));
    EXPECT_EQ(record, before);
}

TEST_F(FtpDialogTest, PerCameraOkChecksTheFileNamesAndTheInterval)
{
    struct Case {
        const char* what;
        std::function<void(Tpercamftpdlg&)> set;
        std::string box; // "" = closes with OK
        // This is the object name of the widget expected to hold focus after a refusal.
        const char* focus;
    };
    const Case cases[] = {
        {"regular sending to an empty fixed name",
         [](Tpercamftpdlg& f) {
             f.RegularSendCheck->SetChecked(true);
             f.RegularFixedRadio->SetChecked(true);
             f.AlarmSendCheck->SetChecked(true);
             f.AlarmFixedRadio->SetChecked(true); // empty too: the regular name is checked first
         },
         "Please specify a filename", "RegularFileEdit"},
        {"alarm sending to an empty fixed name",
         [](Tpercamftpdlg& f) {
             f.AlarmSendCheck->SetChecked(true);
             f.AlarmFixedRadio->SetChecked(true);
         },
         "Please specify a filename", "AlarmFileEdit"},
        {"an empty name that is not used",
         [](Tpercamftpdlg& f) {
             f.RegularFixedRadio->SetChecked(true);
             // Regular sending stays off, so its empty fixed name is not checked; alarm sending
             // uses the time-stamped name.
             f.AlarmSendCheck->SetChecked(true); // with the time-stamped name
         },
         "", nullptr},
        {"a period typed as 0", [](Tpercamftpdlg& f) { f.IntervalSpin->findChild<QLineEdit*>()->setText("0"); },
         "Minimum interval is 1 second", "IntervalSpin"},
        {"1 minute",
         [](Tpercamftpdlg& f) {
             f.IntervalSpin->SetValue(1);
             f.MinutesRadio->SetChecked(true);
         },
         "", nullptr},
        {"1 second", [](Tpercamftpdlg& f) { f.IntervalSpin->SetValue(1); }, "", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh form, so one case's ticks and texts do not carry into the
        // next.
        FormRegistry::Instance().DestroyAll(); // each case on a fresh form
        ModalScript script;
        script.then<Tpercamftpdlg>([&](Tpercamftpdlg& f) {
            EXPECT_EQ(f.Caption(), "FTP Settings");
            c.set(f);
            f.OKBtn->click();
            if (!c.box.empty())
                EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "", c.focus) << c.what;
            // After a refused OK the dialog is still open; returning Cancel ends it, so Execute
            // reports false for those cases.
            return f.ModalResult() == mrOk ? int(mrOk) : int(mrCancel);
        });
        // Execute returns true only for the cases that raise no box.
        EXPECT_EQ(perCamera().Execute(), c.box.empty()) << c.what;
        EXPECT_EQ(script.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
            << c.what;
    }
}

// The main window's handler: FTPSETTINGS goes to the store at once on OK.
using FtpSettingsHandlerTest = orvtest::MainWindowTest;

TEST_F(FtpSettingsHandlerTest, OkWritesFtpSettingsAtOnceAndCancelWritesNothing)
{
    orv::Torvmain& main = start(false);
    // modalAnswer answers whichever form the handler runs modally; here it edits the settings
    // dialog and then cancels.
    modalAnswer = [](gui::TForm& form) {
        auto& f = dynamic_cast<Tftpsettingdlg&>(form);
        f.RemoteHostEdit->SetText("ftp.cancelled");
        return int(mrCancel);
    };
    const QByteArray before = storedValue("FTPSETTINGS");
    main.FTPSettings1Click(nullptr);
    EXPECT_EQ(storedValue("FTPSETTINGS"), before);
    // After the cancel, the window's own copy still has no remote host.
    EXPECT_EQ(main.FTPSETTINGS.RemoteHost(), "");

    modalAnswer = [](gui::TForm& form) {
        auto& f = dynamic_cast<Tftpsettingdlg&>(form);
        f.RemoteHostEdit->SetText("ftp.example.invalid");
        f.LogFileCheck->SetChecked(true);
        return int(mrOk);
    };
    main.FTPSettings1Click(nullptr);
    const QByteArray stored = storedValue("FTPSETTINGS");
    // The whole record is written, 2306 bytes long.
    ASSERT_EQ(stored.size(), 2306);
    // 0x13 is 19, the length of "ftp.example.invalid". The literal is split because "\x13f" would
    // be read as a single hex escape.
    EXPECT_EQ(stored.mid(0, 20), QByteArray("\x13" "ftp.example.invalid"));
    // The log-file flag sits at offset 1025.
    EXPECT_EQ(stored.at(1025), 1);
    EXPECT_EQ(main.FTPSETTINGS.RemoteHost(), "ftp.example.invalid");
    EXPECT_TRUE(messages.empty());
}
