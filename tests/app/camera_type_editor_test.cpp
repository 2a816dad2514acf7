// The camera-type editor ("Define Camera Type" with its two sub-dialogs)
// driven headless: *.CDF files built byte by byte from the record table,
// the file dialogs and message boxes scripted.
#include "app/dialogs/defcamtype.h"
#include "app/dialogs/extraedit.h"
#include "app/dialogs/ptz.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/cameras/camera_types.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrNo;
using orv::gui::mrNone;
using orv::gui::mrOk;
using orv::gui::mrYes;
using orvtest::ModalScript;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a text field as one length byte followed by the characters, with no terminator. at()
// throws if a field would run past the buffer, so a wrong offset fails the test.
void PutText(Bytes& b, size_t offset, const std::string& text)
{
    b.at(offset) = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        b.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
}

// A sparse type written from the table: the name, three PTZ URLs, the
// numbers, function 16, a flag byte of 2, every reserved byte patterned and
// stale characters behind the name's length.
Bytes GoldenType()
{
    // 18224 bytes is the full record; the short-file test shows that one byte fewer cannot be
    // read.
    Bytes b(18224, 0);
    // The name is 14 characters, so it fills bytes 1..14 after its length byte; byte 40 lies
    // beyond the name's length.
    PutText(b, 0, "Acme Cam, v2.1");
    b[40] = 'z'; // behind the name: carried as it is
    PutText(b, 256, "/snap.jpg");
    b[1280] = 1;
    b[2049] = 2; // reads as set
    // The pan/tilt/zoom URLs are 256-byte slots starting at 2818. Slot 0 is at 2818, slot 2 at
    // 2818+2*256=3330 and slot 5 at 4098, matching UrlEdits[0], [2] and [5] in the sub-dialog.
    PutText(b, 2818, "/ptz?left");
    PutText(b, 3330, "/ptz?up");
    PutText(b, 4098, "/ptz?zin");
    // The preset URL sits right after eleven slots: 2818+11*256=5634.
    PutText(b, 5634, "/preset?n=");
    b[5890] = 3;    // presets
    b[5891] = 0xA5; // reserved
    b[5892] = 8;    // channels, int16
    b[5894] = 0x5A; // reserved
    b[5895] = 0xC3;
    b[5896] = 3; // protocol, int32: "VEO Observer"
    b[5900] = 1; // multi-channel
    b[5901] = 0x77; // reserved
    // Function entries are 770 bytes each from 5902 (1 enabled byte, then 256 for the name, 256
    // for the hint, 1 browse byte and 256 for the URL). Function 16 therefore starts at
    // 5902+15*770=17452.
    b[17452] = 1;   // function 16: enabled, name, hint, browse, URL
    PutText(b, 17453, "Wiper");
    PutText(b, 17709, "Clean the lens");
    b[17965] = 1;
    // 255 characters is the most a single length byte can describe.
    PutText(b, 17966, std::string(255, 'w')); // ends at 18221
    b[18222] = 0xEE; // reserved
    b[18223] = 0xDD;
    return b;
}

Bytes ReadBytes(const std::string& path)
{
    const std::string s = orvtest::readFile(path);
    return Bytes(s.begin(), s.end());
}

class CameraTypeEditorTest : public ::testing::Test {
protected:
    CameraTypeEditorTest()
    {
        gui::GuiServices s;
        // Records each open-dialog request and answers with openAnswer. An empty answer returns
        // false, which the editor treats as a cancel.
        s.openFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            openRequests.push_back(r);
            name = openAnswer;
            return !openAnswer.empty();
        };
        s.saveFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            saveRequests.push_back(r);
            name = saveAnswer;
            return !saveAnswer.empty();
        };
        // The hooks stay installed for the whole lifetime of the test object, so every file dialog
        // a test opens goes through them.
        services_ = std::make_unique<gui::ScopedServices>(s);
    }
    // Destroying every form gives each test a fresh editor; within one test, dialog() always
    // returns the same instance.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }

    Tdefcamtype& dialog() { return FormRegistry::Instance().Get<Tdefcamtype>(); }

    orvtest::ScratchHome home;
    std::string openAnswer, saveAnswer; // "" = the user cancels
    std::vector<gui::FileDialogRequest> openRequests, saveRequests;

private:
    std::unique_ptr<gui::ScopedServices> services_;
};

} // namespace

TEST(CameraTypeFile, NamesDropBlanksCommasFullStopsAndSeparators)
{
    const struct {
        const char* typeName;
        const char* fileName;
    } cases[] = {
        {"Acme Cam, v2.1", "AcmeCamv21.CDF"},
        {"a/b\\c", "abc.CDF"},
        {"../../etc", "etc.CDF"},
        {"", ""},
        {"   ", ""},
        {". , .", ""},
        {"/", ""},
    };
    // A name that reduces to nothing gives an empty result rather than a bare ".CDF". No separator
    // survives, so "../../etc" becomes "etc.CDF".
    for (const auto& c : cases)
        EXPECT_EQ(CameraTypeFileName(c.typeName), c.fileName) << '"' << c.typeName << '"';
}

TEST_F(CameraTypeEditorTest, GoldenFileLoadsIntoTheControlsAndSavesByteIdentical)
{
    const Bytes golden = GoldenType();
    ASSERT_TRUE(orvtest::writeFile(home.file("golden.CDF"), golden));
    openAnswer = home.file("golden.CDF");
    // The lowercase extension is still found by the type list at the end of this test.
    saveAnswer = home.file("copy.cdf"); // found by the manager in any case

    // The steps run in the order the modal dialogs open: the editor itself, then the PTZ dialog on
    // PtzFunctionsBtn, then the extra-functions dialog on UserFunctionsBtn. Each step's return
    // value is that dialog's modal result.
    ModalScript script;
    script.then<Tdefcamtype>([&](Tdefcamtype& f) {
        f.LoadBtn->click();
        EXPECT_EQ(f.TypeNameEdit->Text(), "Acme Cam, v2.1");
        EXPECT_EQ(f.SnapshotUrlEdit->Text(), "/snap.jpg");
        EXPECT_EQ(f.MotionImageUrlEdit->Text(), "");
        EXPECT_TRUE(f.VariableSizeCheck->Checked());
        // Byte 2049 holds 2, not 1, and still reads as checked.
        EXPECT_TRUE(f.VariableQualityCheck->Checked());
        EXPECT_EQ(f.ChannelsSpin->Value(), 8);
        // The int32 value 3 at byte 5896 selects this entry of the combo.
        EXPECT_EQ(f.ProtocolCombo->Text(), "VEO Observer");
        EXPECT_TRUE(f.MultiChannelCheck->Checked());
        EXPECT_FALSE(f.Modified());
        f.PtzFunctionsBtn->click();
        f.UserFunctionsBtn->click();
        // Closing a sub-dialog with OK does not count as a change when nothing in it was edited.
        EXPECT_FALSE(f.Modified()) << "sub-dialogs closed with OK but nothing changed";
        f.SaveBtn->click();
        // Returning mrCancel ends the editor's modal run once the save is done.
        return int(mrCancel);
    });
    script.then<Tptz>([](Tptz& p) {
        EXPECT_EQ(p.Caption(), "Pan/Tilt/Zoom Functions");
        EXPECT_EQ(p.UrlEdits[0]->Text(), "/ptz?left"); // Pan Left
        EXPECT_EQ(p.UrlEdits[1]->Text(), "");
        EXPECT_EQ(p.UrlEdits[2]->Text(), "/ptz?up"); // Pan Up
        EXPECT_EQ(p.UrlEdits[5]->Text(), "/ptz?zin"); // Zoom In
        EXPECT_EQ(p.PresetUrlEdit->Text(), "/preset?n=");
        EXPECT_EQ(p.PresetCountSpin->Value(), 3);
        return int(mrOk);
    });
    script.then<Textraedit>([](Textraedit& e) {
        EXPECT_EQ(e.EnabledChecks[15]->text(), "16");
        EXPECT_TRUE(e.EnabledChecks[15]->Checked());
        EXPECT_EQ(e.NameEdits[15]->Text(), "Wiper");
        EXPECT_EQ(e.HintEdits[15]->Text(), "Clean the lens");
        EXPECT_TRUE(e.BrowseChecks[15]->Checked());
        EXPECT_EQ(e.UrlEdits[15]->Text(), std::string(255, 'w'));
        EXPECT_FALSE(e.EnabledChecks[0]->Checked());
        return int(mrOk);
    });
    dialog().Execute();
    EXPECT_TRUE(script.boxes.empty());

    ASSERT_EQ(openRequests.size(), 1u);
    EXPECT_EQ(openRequests[0].filter, "Camera Definitions|*.CDF");
    ASSERT_EQ(saveRequests.size(), 1u);
    // The suggested file name is the type name reduced by CameraTypeFileName, and the dialog opens
    // in the program folder.
    EXPECT_EQ(saveRequests[0].fileName, "AcmeCamv21.CDF");
    EXPECT_EQ(saveRequests[0].initialDir, home.path());
    EXPECT_EQ(saveRequests[0].filter, "Camera Definitions|*.CDF");
    const Bytes saved = ReadBytes(home.file("copy.cdf"));
    ASSERT_EQ(saved.size(), golden.size());
    // The comparison goes byte by byte, so the stale 'z' at byte 40, the reserved bytes and the
    // flag value 2 must all come back unchanged.
    for (size_t i = 0; i < golden.size(); ++i)
        ASSERT_EQ(int(saved[i]), int(golden[i])) << "at offset " << i;
    // A successful save clears the modified state.
    EXPECT_FALSE(dialog().Modified());

    // The camera manager's list finds both files by the type's name.
    CameraTypeList types;
    types.Load(home.path());
    // Both golden.CDF and copy.cdf sit in the folder and hold the same name, listed in lower case.
    EXPECT_EQ(types.Names(), (std::vector<std::string>{"acme cam, v2.1", "acme cam, v2.1"}));
    EXPECT_EQ(types.At(0).PresetCount(), 3);
}

TEST_F(CameraTypeEditorTest, ANameWithNothingLeftAsksForOneAndOpensNoSaveDialog)
{
    saveAnswer = home.file("out.CDF");
    ModalScript script;
    script.then<Tdefcamtype>([&](Tdefcamtype& f) {
        // Each of these names reduces to an empty file name and is refused, with a box and no save
        // dialog.
        for (const char* name : {"", "   ", ". , ."}) {
            f.TypeNameEdit->SetText(name);
            f.SaveBtn->click();
            EXPECT_EQ(script.boxes, std::vector<std::string>{"Enter a camera type name"}) << '"' << name << '"';
            script.boxes.clear();
            EXPECT_TRUE(saveRequests.empty());
        }
        // A separator would make a path of the name.
        f.TypeNameEdit->SetText("a/b\\c");
        // "a/b\\c" still leaves "abc", so a save dialog opens.
        f.SaveBtn->click();
        EXPECT_TRUE(script.boxes.empty());
        return int(mrCancel);
    });
    dialog().Execute();
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].fileName, "abc.CDF");
    EXPECT_EQ(saveRequests[0].defaultExt, "CDF");

    // Never loaded: the controls' defaults go into the record.
    const CameraTypeRecord saved = ReadCameraTypeFile(home.file("out.CDF"));
    // The record keeps the name as it was typed, separators included; only the file name drops
    // them.
    EXPECT_EQ(saved.Name(), "a/b\\c");
    EXPECT_EQ(saved.ChannelCount(), Tdefcamtype::kDefaultChannels);
    EXPECT_EQ(saved.MotionProtocol(), 0);
    // A record that was never loaded has zeros in its reserved bytes.
    EXPECT_EQ(saved.bytes()[18222], 0);
}

// Type files hold one byte a character (Windows-1252): a character no byte
// holds is refused at Save and at the OK of both sub-dialogs, naming the
// field; Windows-1252 letters are stored as their bytes.
TEST_F(CameraTypeEditorTest, ACharacterNoByteHoldsIsRefusedNamingTheField)
{
    saveAnswer = home.file("out.CDF");
    // U+2713 is outside Windows-1252, so no byte in the file can hold it.
    const QString tick = QString::fromUtf8("/cam\u2713");
    ModalScript script;
    script.then<Tdefcamtype>([&](Tdefcamtype& f) {
        f.TypeNameEdit->SetText("Cam");
        f.SnapshotUrlEdit->setText(tick);
        // The refusal comes before any save dialog opens.
        f.SaveBtn->click();
        EXPECT_TRUE(saveRequests.empty());
        // é is in Windows-1252 and is stored as byte 0xE9, as checked at the end of the test.
        f.SnapshotUrlEdit->setText(QString::fromUtf8("/caf\u00e9.jpg"));
        f.PtzFunctionsBtn->click();
        f.UserFunctionsBtn->click();
        // This second Save is the only one that gets as far as the save dialog.
        f.SaveBtn->click();
        return int(mrCancel);
    });
    script.then<Tptz>([&](Tptz& p) {
        p.UrlEdits[2]->setText(tick);
        // The refused OK leaves the modal result at mrNone, so the dialog stays open. The step
        // then cancels it, so the tick never reaches the record.
        p.OKBtn->click();
        EXPECT_EQ(p.ModalResult(), mrNone);
        return int(mrCancel);
    });
    script.then<Textraedit>([&](Textraedit& e) {
        // HintEdits[3] is named "Hint 4" in the message, with 1-based numbering.
        e.HintEdits[3]->setText(tick);
        e.OKBtn->click();
        EXPECT_EQ(e.ModalResult(), mrNone);
        return int(mrCancel);
    });
    dialog().Execute();
    const std::string why = " holds a character that cannot be stored (U+2713): settings hold only the characters of "
                            "the Windows-1252 code page";
    // One box per refusal, in the order the refusals happened.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"\"Snapshot URL\"" + why, "\"Pan Up URL\"" + why,
                                                      "\"Hint 4\"" + why}));
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(ReadCameraTypeFile(home.file("out.CDF")).Text(CameraTypeLayout::SnapshotUrl), "/caf\xe9.jpg");
}

TEST_F(CameraTypeEditorTest, AShortFileIsAReadErrorAndChangesNothing)
{
    ASSERT_TRUE(orvtest::writeFile(home.file("golden.CDF"), GoldenType()));
    Bytes shortFile = GoldenType();
    PutText(shortFile, 0, "Other");
    // After this, the file is 18223 bytes, one byte short of a full record.
    shortFile.pop_back(); // 18,223 bytes
    ASSERT_TRUE(orvtest::writeFile(home.file("short.CDF"), shortFile));

    ModalScript script;
    script.then<Tdefcamtype>([&](Tdefcamtype& f) {
        openAnswer = home.file("golden.CDF");
        f.LoadBtn->click();
        f.SnapshotUrlEdit->SetText("/edited.jpg");
        // A copy of the edited state, taken before the failed load, to compare against afterwards.
        const CameraTypeRecord before = f.WorkingRecord();
        openAnswer = home.file("short.CDF");
        f.LoadBtn->click();
        EXPECT_EQ(script.boxes, std::vector<std::string>{"File read error"});
        EXPECT_EQ(f.TypeNameEdit->Text(), "Acme Cam, v2.1");
        EXPECT_EQ(f.SnapshotUrlEdit->Text(), "/edited.jpg");
        EXPECT_TRUE(f.WorkingRecord() == before);
        // The edit made before the failed load still counts as unsaved.
        EXPECT_TRUE(f.Modified());
        // A missing file reads no better.
        openAnswer = home.file("gone.CDF");
        f.LoadBtn->click();
        // A missing file adds the same kind of box, a second one.
        EXPECT_EQ(script.boxes.size(), 2u);
        EXPECT_EQ(f.TypeNameEdit->Text(), "Acme Cam, v2.1");
        return int(mrCancel);
    });
    dialog().Execute();
}

TEST_F(CameraTypeEditorTest, OutOfRangeNumbersShowClampedAndStayUnlessEdited)
{
    Bytes odd = GoldenType();
    // 100 channels and protocol 9 both lie beyond what the controls can show.
    odd[5892] = 100; // channels
    odd[5896] = 9;   // protocol
    ASSERT_TRUE(orvtest::writeFile(home.file("odd.CDF"), odd));
    openAnswer = home.file("odd.CDF");

    ModalScript script;
    script.then<Tdefcamtype>([&](Tdefcamtype& f) {
        f.LoadBtn->click();
        // The spin box shows 64 and the combo shows index 4.
        EXPECT_EQ(f.ChannelsSpin->Value(), 64);
        EXPECT_EQ(f.ProtocolCombo->ItemIndex(), 4);
        CameraTypeRecord r = f.RecordFromControls();
        // The controls were not touched, so the record keeps the raw 100 and 9.
        EXPECT_EQ(r.ChannelCount(), 100);
        EXPECT_EQ(r.MotionProtocol(), 9);
        f.ChannelsSpin->SetValue(10); // the user's edits
        f.ProtocolCombo->Pick(1);
        r = f.RecordFromControls();
        EXPECT_EQ(r.ChannelCount(), 10);
        EXPECT_EQ(r.MotionProtocol(), 1);
        // A flag byte is written only while its box differs from it.
        f.VariableQualityCheck->SetChecked(false);
        // Unchecking writes 0. Checking again matches the original byte, so its 2 is kept rather
        // than replaced.
        EXPECT_EQ(f.RecordFromControls().bytes()[2049], 0);
        f.VariableQualityCheck->SetChecked(true);
        EXPECT_EQ(f.RecordFromControls().bytes()[2049], 2);
        return int(mrCancel);
    });
    dialog().Execute();
}

TEST_F(CameraTypeEditorTest, CloseWithChangesAsksYesSavesNoDiscardsCancelStays)
{
    // Each row gives the answer to the "save now?" box, whether the save dialog then picks a file,
    // and the expected modal result and file.
    const struct {
        const char* what;
        int answer;
        bool saveDialogAnswered;
        int result;      // the dialog's modal result after "Close"
        bool fileSaved;
    } cases[] = {
        {"Yes", mrYes, true, mrCancel, true},
        {"No", mrNo, true, mrCancel, false},
        {"Cancel", mrCancel, true, mrNone, false},
        {"Yes, then no file chosen", mrYes, false, mrNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file a previous case may have saved, so that each case checks only its own
        // save.
        std::remove(home.file("Gate.CDF").c_str());
        saveAnswer = c.saveDialogAnswered ? home.file("Gate.CDF") : "";
        // The script is new for each case, but the dialog is the same registry instance
        // throughout.
        ModalScript script;
        script.boxAnswers.push_back(c.answer);
        int result = -1;
        script.then<Tdefcamtype>([&](Tdefcamtype& f) {
            // Because the dialog is reused, "Gate" may be left over from the previous case;
            // blanking the name first makes setting "Gate" a real change.
            f.TypeNameEdit->SetText("");
            f.TypeNameEdit->SetText("Gate");
            f.CloseBtn->click();
            result = f.ModalResult();
            // When Close leaves the dialog open (mrNone), the step returns mrCancel itself to end
            // the run.
            return result == mrNone ? int(mrCancel) : result;
        });
        dialog().Execute();
        EXPECT_EQ(script.boxes, std::vector<std::string>{"Data is not saved...save now?"});
        EXPECT_EQ(result, c.result);
        // The file exists only after "Yes" when a file was also chosen.
        EXPECT_EQ(QFile::exists(QString::fromStdString(home.file("Gate.CDF"))), c.fileSaved);
    }

    // Shown again with nothing changed: "Close" closes without asking.
    ModalScript script;
    script.then<Tdefcamtype>([](Tdefcamtype& f) {
        // A fresh showing starts unmodified, even though earlier cases ended with unsaved edits.
        EXPECT_FALSE(f.Modified());
        f.CloseBtn->click();
        return f.ModalResult();
    });
    EXPECT_EQ(dialog().Execute(), mrCancel);
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(CameraTypeEditorTest, SubDialogsWriteIntoTheWorkingRecordOnOkOnly)
{
    ModalScript script;
    script.then<Tdefcamtype>([](Tdefcamtype& f) {
        // The first two sub-dialog runs are cancelled by the steps at 699 and 703 and write
        // nothing.
        f.UserFunctionsBtn->click(); // cancelled
        f.PtzFunctionsBtn->click();  // cancelled
        // The working record still equals a default-constructed one.
        EXPECT_TRUE(f.WorkingRecord() == CameraTypeRecord());
        EXPECT_FALSE(f.Modified());
        f.UserFunctionsBtn->click();
        f.PtzFunctionsBtn->click();
        // Closing with OK writes into the working record and marks it modified.
        EXPECT_TRUE(f.Modified());
        return int(mrCancel);
    });
    script.then<Textraedit>([](Textraedit& e) {
        e.NameEdits[0]->SetText("Light");
        return int(mrCancel);
    });
    script.then<Tptz>([](Tptz& p) {
        p.UrlEdits[9]->SetText("/af");
        return int(mrCancel);
    });
    script.then<Textraedit>([](Textraedit& e) {
        e.EnabledChecks[0]->SetChecked(true);
        e.NameEdits[0]->SetText("Light");
        e.UrlEdits[0]->SetText("/light");
        e.HintEdits[0]->SetText("Lamp on");
        // Only function 16's browse flag is set; the rest of that entry stays empty.
        e.BrowseChecks[15]->SetChecked(true);
        return int(mrOk);
    });
    script.then<Tptz>([](Tptz& p) {
        p.UrlEdits[9]->SetText("/af"); // Autofocus
        p.PresetUrlEdit->SetText("/go?p=");
        // 255 is the most the single preset byte can hold.
        p.PresetCountSpin->SetValue(255);
        return int(mrOk);
    });
    dialog().Execute();

    const CameraTypeRecord& r = dialog().WorkingRecord();
    // Entry numbers are 1-based.
    EXPECT_EQ(r.Functions().Entry(1), (UserFunction{true, "Light", "Lamp on", false, "/light"}));
    EXPECT_EQ(r.Functions().Entry(16), (UserFunction{false, "", "", true, ""}));
    const Bytes bytes(r.bytes().begin(), r.bytes().end());
    EXPECT_EQ(bytes[5902], 1);                  // function 1 enabled
    // 5902+514 is function 1's URL length byte (1+256+256+1=514), and 6 is the length of "/light".
    EXPECT_EQ(bytes[5902 + 514], 6);            // its URL's length
    EXPECT_EQ(bytes[5902 + 15 * 770 + 513], 1); // function 16's browse flag
    // Slot 9 lies at 2818+9*256=5122, and 3 is the length of "/af".
    EXPECT_EQ(bytes[5122], 3);                  // the focus auto URL
    // 6 is the length of "/go?p=".
    EXPECT_EQ(bytes[5634], 6);                  // the preset URL
    EXPECT_EQ(bytes[5890], 255);                // presets
}
