// The alarm editor: the global settings (GALMSET, from hand-placed bytes)
// shown only by the copy button, the "Use Global" switch, Clear All, the OK
// checks in their order, Browse through the file service and the WAV file
// handed to the sound player (a fake here).
#include "app/dialogs/alarmedit.h"
#include "app/form_registry.h"
#include "modal_script.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrOk;
using orvtest::ModalScript;

namespace {

// Writes a length-prefixed text: one count byte at offset, then the characters right after it. For
// example, "hidden" at 512 puts 6 at 512 and the six letters at 513 to 518.
template <size_t N> void PutText(std::array<uint8_t, N>& bytes, size_t offset, const std::string& text)
{
    bytes.at(offset) = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

// GALMSET as the record table places it; the bytes no control shows are set
// too, and must not show anywhere.
AlarmSettingsRecord GoldenGlobal()
{
    AlarmSettingsRecord r;
    auto& b = r.bytes();
    // Every byte not written below stays 0xAA. This covers the padding after each text, so a
    // control that read past a count byte, or from an unused byte, would show nonzero junk.
    std::fill(b.begin(), b.end(), 0xAA);
    PutText(b, 0, "/sounds/bell.wav");
    PutText(b, 256, "guard@example.invalid");
    PutText(b, 512, "hidden");
    PutText(b, 768, "cams.example.invalid/alarm");
    PutText(b, 1024, "/usr/local/bin/on-alarm");
    // The rate is four bytes with the low byte first, so 15,0,0,0 must read as 15. The test
    // expects exactly 15 on the spin box.
    b[1280] = 15; // rate 15 minutes
    b[1281] = b[1282] = b[1283] = 0;
    b[1284] = 7; // 7 seconds apart
    b[1285] = b[1286] = b[1287] = 0;
    // 1288 log, 1289 WAV, 1290 (not shown), 1291 camera, 1292 e-mail, 1293 attach,
    // 1294 web, 1295 filter, 1296 program.
    const uint8_t flags[] = {1, 0, 1, 0, 0, 1, 1, 0, 1};
    // The nine flags land at 1288 to 1296. The 1 at 1290 has no control and the camera flag beside
    // it at 1291 is 0, so a box read one byte off would show checked.
    std::copy(std::begin(flags), std::end(flags), b.begin() + 1288);
    return r;
}

struct AlarmEditorTest : ::testing::Test {
    // The fakes are installed through ScopedServices held in services_, so they stay in force for
    // the whole test and go away with the fixture.
    void SetUp() override
    {
        gui::GuiServices fakes;
        // Throws for "broken.wav" so the last test can check that the editor shows the exception's
        // message as a box. Every other file is recorded in played.
        fakes.playSound = [this](const std::string& file) {
            if (file == "broken.wav")
                throw std::runtime_error("Cannot play \"broken.wav\": no sound card");
            played.push_back(file);
        };
        // Records the file name the editor proposes to the dialog and answers with chosen. An
        // empty chosen stands for a cancelled dialog and returns false.
        fakes.openFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            proposed.push_back(r.fileName);
            name = chosen;
            return !chosen.empty();
        };
        services_ = std::make_unique<gui::ScopedServices>(fakes);
    }
    // Destroying every registered form gives each test a fresh editor from Get.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    Talarmedit& editor() { return FormRegistry::Instance().Get<Talarmedit>(); }

    // script answers the next modal run of a form with the queued lambda's return value as the
    // modal result, and collects the message boxes shown in boxes.
    ModalScript script;
    std::vector<std::string> played, proposed;
    std::string chosen;

private:
    std::unique_ptr<gui::ScopedServices> services_;
};

} // namespace

TEST_F(AlarmEditorTest, TheCopyButtonShowsTheGlobalSettingsAndOpeningDoesNot)
{
    const AlarmSettingsRecord global = GoldenGlobal();
    const AlarmSettingsRecord before = global;
    script.then<Talarmedit>([](Talarmedit& f) {
        EXPECT_EQ(f.Caption(), "Alarms");
        // Opening with the global record fills nothing in: its values reach the controls only
        // through the copy button.
        EXPECT_EQ(f.WavEdit->Text(), "");
        EXPECT_FALSE(f.LogCheck->Checked());
        EXPECT_TRUE(f.CopyGlobalBtn->isHidden());
        f.UseGlobalCheck->SetChecked(true);
        EXPECT_FALSE(f.CopyGlobalBtn->isHidden());
        f.CopyGlobalBtn->click();
        EXPECT_EQ(f.WavEdit->Text(), "/sounds/bell.wav");
        EXPECT_EQ(f.EmailEdit->Text(), "guard@example.invalid");
        EXPECT_EQ(f.WebEdit->Text(), "cams.example.invalid/alarm");
        EXPECT_EQ(f.ProgramEdit->Text(), "/usr/local/bin/on-alarm");
        EXPECT_EQ(f.RateSpin->Value(), 15);
        EXPECT_EQ(f.FilterSpin->Value(), 7);
        EXPECT_TRUE(f.LogCheck->Checked());        // 1288
        EXPECT_FALSE(f.WavCheck->Checked());       // 1289
        EXPECT_FALSE(f.SelectCameraCheck->Checked()); // 1291, beside the unshown 1 at 1290
        EXPECT_FALSE(f.EmailCheck->Checked());     // 1292
        EXPECT_TRUE(f.AttachCheck->Checked());     // 1293
        EXPECT_TRUE(f.WebCheck->Checked());        // 1294
        EXPECT_FALSE(f.FilterCheck->Checked());    // 1295
        EXPECT_TRUE(f.RunCheck->Checked());        // 1296
        return int(mrCancel);
    });
    // A cancelled run returns false and leaves the record passed in untouched.
    EXPECT_FALSE(editor().Execute(global));
    EXPECT_EQ(global, before);

    // Values outside the spin boxes' ranges show at their ends.
    AlarmSettingsRecord wide;
    // 5000 is above the rate spin's top of 1440 and 0 is below the filter spin's bottom of 1, so
    // both show at their ends.
    wide.SetMaxAlarmRate(5000);
    wide.SetFilterInterval(0);
    script.then<Talarmedit>([](Talarmedit& f) {
        // Calls the handler directly, with the button still hidden because Use Global is
        // unchecked.
        f.CopyGlobalBtnClick(f.CopyGlobalBtn);
        EXPECT_EQ(f.RateSpin->Value(), 1440);
        EXPECT_EQ(f.FilterSpin->Value(), 1);
        return int(mrCancel);
    });
    editor().Execute(wide);
}

TEST_F(AlarmEditorTest, UseGlobalDisablesTheThreeGroups)
{
    Talarmedit& f = editor();
    // Guards against the two loops below passing on an empty list.
    ASSERT_FALSE(f.GroupControls().empty());
    for (QWidget* w : f.GroupControls())
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    f.UseGlobalCheck->SetChecked(true);
    for (QWidget* w : f.GroupControls())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f.WavBrowseBtn->isEnabled());
    EXPECT_FALSE(f.RateSpin->isEnabled());
    // OK stays usable while the groups are disabled, so global settings can still be accepted.
    EXPECT_TRUE(f.OKBtn->isEnabled());
    f.UseGlobalCheck->SetChecked(false);
    EXPECT_TRUE(f.EmailEdit->isEnabled());
    EXPECT_TRUE(f.CopyGlobalBtn->isHidden());
}

TEST_F(AlarmEditorTest, ClearAllUnchecksTheSixActions)
{
    Talarmedit& f = editor();
    // All eight boxes are checked first. Clear All must clear the first six only, leaving Filter
    // and Run checked.
    for (gui::TCheckBox* box : {f.LogCheck, f.WavCheck, f.SelectCameraCheck, f.EmailCheck, f.AttachCheck,
                                f.WebCheck, f.FilterCheck, f.RunCheck})
        box->SetChecked(true);
    f.ClearAllBtn->click();
    for (gui::TCheckBox* box : {f.LogCheck, f.WavCheck, f.SelectCameraCheck, f.EmailCheck, f.AttachCheck, f.WebCheck})
        EXPECT_FALSE(box->Checked()) << box->objectName().toStdString();
    EXPECT_TRUE(f.FilterCheck->Checked());
    EXPECT_TRUE(f.RunCheck->Checked());
}

TEST_F(AlarmEditorTest, OkChecksEmailThenWavThenWebThenProgram)
{
    struct Step {
        const char* box;
        const char* focus;
    };
    // The order the OK handler must report missing entries in. Each pass fills the edit just
    // named, so the next check comes up on the following click.
    const Step steps[] = {
        {"Please enter an email address", "EmailEdit"},
        {"Please enter a WAV file", "WavEdit"},
        {"Please enter a web address", "WebEdit"},
        {"Please enter a program to run", "ProgramEdit"},
    };
    script.then<Talarmedit>([&](Talarmedit& f) {
        for (gui::TCheckBox* box : {f.EmailCheck, f.WavCheck, f.WebCheck, f.RunCheck})
            box->SetChecked(true);
        for (const Step& step : steps) {
            f.OKBtn->click();
            // A modal result of 0 means OK kept the form open.
            EXPECT_EQ(f.ModalResult(), 0) << step.box;
            EXPECT_EQ(script.boxes.back(), step.box);
            EXPECT_EQ(f.focusWidget()->objectName().toStdString(), step.focus);
            // The user fills the box named and tries again.
            static_cast<gui::TEdit*>(f.focusWidget())->SetText("x");
        }
        f.OKBtn->click();
        return f.ModalResult();
    });
    EXPECT_TRUE(editor().Execute(AlarmSettingsRecord()));
    // Exactly the four boxes: the last OK, with every edit filled, shows none and closes the form.
    EXPECT_EQ(script.boxes.size(), 4u);
}

TEST_F(AlarmEditorTest, UseGlobalSkipsTheChecks)
{
    // With Use Global checked, OK accepts even though the e-mail and program edits are empty and
    // their boxes are checked.
    script.then<Talarmedit>([](Talarmedit& f) {
        f.EmailCheck->SetChecked(true);
        f.RunCheck->SetChecked(true);
        f.UseGlobalCheck->SetChecked(true);
        f.OKBtn->click();
        return f.ModalResult();
    });
    EXPECT_TRUE(editor().Execute(AlarmSettingsRecord()));
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(AlarmEditorTest, BrowseFillsTheBoxesAndPlayHandsTheFileToThePlayer)
{
    Talarmedit& f = editor();
    f.WavEdit->SetText("old.wav");
    chosen = "/sounds/siren.wav";
    f.WavBrowseBtn->click();
    EXPECT_EQ(f.WavEdit->Text(), "/sounds/siren.wav");
    chosen = "/usr/bin/true";
    f.ProgramBrowseBtn->click();
    EXPECT_EQ(f.ProgramEdit->Text(), "/usr/bin/true");
    chosen = ""; // cancelled
    f.ProgramBrowseBtn->click();
    EXPECT_EQ(f.ProgramEdit->Text(), "/usr/bin/true");
    // The proposed names are the edit's text at each press: "old.wav", then the empty program
    // edit, then the path the first program browse put there. The cancelled browse kept the text.
    EXPECT_EQ(proposed, (std::vector<std::string>{"old.wav", "", "/usr/bin/true"}));

    // Play hands the current WAV edit text to the player. A successful play shows no box.
    f.PlayBtn->Click();
    EXPECT_EQ(played, std::vector<std::string>{"/sounds/siren.wav"});
    EXPECT_TRUE(script.boxes.empty());
    f.WavEdit->SetText("broken.wav");
    f.PlayBtn->Click();
    // The player's exception message is shown verbatim as one box.
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Cannot play \"broken.wav\": no sound card"});
}
