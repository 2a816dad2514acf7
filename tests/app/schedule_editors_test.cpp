// The schedule editors driven headless: the grid's headings and cells, the
// letter buttons on a selection, and schedule files loaded, saved and deleted
// through the file dialogs (answered by the test) in a scratch program
// folder, compared byte for byte with what the record table says.
#include "app/dialogs/alarm_schedule.h"
#include "app/dialogs/patrol_schedule_edit.h"
#include "app/dialogs/schedule_edit.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrNo;
using orv::gui::mrOk;
using orv::gui::mrYes;
using orv::gui::TGridRect;
using orvtest::ModalScript;

namespace {

// A schedule file from the table: the name at 0 (length byte first), the
// cell of day d and half hour h at 256 + (d-1) x 48 + (h-1).
std::string ScheduleBytes(const std::string& name, const std::string& cells)
{
    // The file is 592 bytes: 256 for the name, then 7 days × 48 half hours = 336 cells; day 2,
    // half hour 3 sits at 256 + 48 + 2 = 306.
    std::string bytes(592, '\0');
    // The length goes into one byte, so a 255-character name stores 0xff.
    bytes[0] = static_cast<char>(name.size());
    bytes.replace(1, name.size(), name);
    // cells has to be exactly 336 bytes, otherwise replace changes the result's size.
    bytes.replace(256, 336, cells);
    return bytes;
}

class ScheduleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui::GuiServices files;
        // Each dialog records its request and answers with the test's path; an empty answer
        // returns false, as if cancelled.
        files.openFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            openRequests.push_back(r);
            name = openAnswer;
            return !openAnswer.empty();
        };
        files.saveFile = [this](const gui::FileDialogRequest& r, std::string& name) {
            saveRequests.push_back(r);
            name = saveAnswer;
            return !saveAnswer.empty();
        };
        // Kept as a member, so the replaced dialogs stay in force for the whole test.
        services_ = std::make_unique<gui::ScopedServices>(files);
    }
    // The registry hands out shared forms, so they are destroyed to give every test fresh ones.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }

    // The editor as it shows (headings written, cells blanked).
    template <class F> F& shown()
    {
        F& f = FormRegistry::Instance().Get<F>();
        f.show();
        return f;
    }

    orvtest::ScratchHome home;
    ModalScript script; // message boxes recorded and answered
    std::vector<gui::FileDialogRequest> openRequests, saveRequests;
    std::string openAnswer, saveAnswer;

private:
    std::unique_ptr<gui::ScopedServices> services_;
};

} // namespace

TEST_F(ScheduleEditorTest, ShowingWritesTheHeadingsAndBlanksEveryCell)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    TScheduleGrid& grid = *f.StringGrid1;
    EXPECT_EQ(f.Caption(), "Schedule Editor");
    // Column 0 holds the day names and columns 1 to 48 the half hours; row 0 holds the headings
    // and rows 1 to 7 the days.
    EXPECT_EQ(grid.ColCount(), 49);
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(1), 15);
    EXPECT_EQ(grid.ColWidths(48), 15);
    EXPECT_EQ(grid.Cells(0, 0), "Time hr >");
    // Only odd columns carry an hour: column 2h + 1 shows hour h, so column 21 shows 10 and column
    // 47 shows 23.
    EXPECT_EQ(grid.Cells(1, 0), "0");
    EXPECT_EQ(grid.Cells(2, 0), "");
    EXPECT_EQ(grid.Cells(21, 0), "10");
    EXPECT_EQ(grid.Cells(47, 0), "23");
    EXPECT_EQ(grid.Cells(48, 0), "");
    EXPECT_EQ(grid.Cells(0, 1), "Monday");
    EXPECT_EQ(grid.Cells(0, 7), "Sunday");
    for (int row = 1; row <= 7; ++row)
        for (int col = 1; col <= 48; ++col)
            ASSERT_EQ(grid.Cells(col, row), " ") << col << "," << row;

    // Shown again after editing: blank again.
    grid.SetCells(5, 5, "R");
    // A hide and a show blank the cells again, so the edit does not survive.
    f.hide();
    f.show();
    EXPECT_EQ(grid.Cells(5, 5), " ");
    // Delete stays off until a file is loaded or saved.
    EXPECT_FALSE(f.DeleteBtn->isEnabled());
}

TEST_F(ScheduleEditorTest, LetterButtonsFillTheSelection)
{
    Tpatrol_schedule_edit& f = shown<Tpatrol_schedule_edit>();
    TScheduleGrid& grid = *f.StringGrid1;
    // The rectangle is left, top, right, bottom: columns 3 to 5 and rows 2 to 4, which makes nine
    // cells.
    grid.SetSelection({3, 2, 5, 4});
    f.LetterButtons.at(2 + 2)->Click(); // the preset button "3"
    EXPECT_EQ(f.LetterButtons.at(4)->Caption(), "3");
    for (int row = 1; row <= 7; ++row)
        for (int col = 1; col <= 48; ++col)
            ASSERT_EQ(grid.Cells(col, row), (TGridRect{3, 2, 5, 4}.Contains(col, row) ? "3" : " ")) << col << "," << row;
    grid.SetSelection({4, 3, 4, 3});
    f.LetterButtons.at(1)->Click(); // "P=Auto Patrol"
    EXPECT_EQ(grid.Cells(4, 3), "P");
    f.LetterButtons.at(0)->Click(); // "Blank=Off"
    EXPECT_EQ(grid.Cells(4, 3), " ");
}

TEST_F(ScheduleEditorTest, AFreshSaveHoldsTheNameAndBlanks)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    f.NameEdit->SetText("Weekdays");
    saveAnswer = home.file("week.sch");
    f.SaveBtn->Click();
    EXPECT_TRUE(script.boxes.empty());
    ASSERT_EQ(saveRequests.size(), 1u);
    // With nothing loaded, the proposed name is schedule.sch in the scratch program folder.
    EXPECT_EQ(saveRequests[0].fileName, "schedule.sch");
    EXPECT_EQ(saveRequests[0].filter, "Schedules|*.sch");
    EXPECT_EQ(saveRequests[0].defaultExt, "sch");
    EXPECT_EQ(saveRequests[0].initialDir, home.path());
    EXPECT_EQ(orvtest::readFile(saveAnswer), ScheduleBytes("Weekdays", std::string(336, ' ')));
    EXPECT_TRUE(f.DeleteBtn->isEnabled());

    // An empty cell is stored as a blank, not as its missing first character.
    f.StringGrid1->SetCells(48, 7, "");
    f.StringGrid1->SetCells(1, 1, "Rx"); // only the first character counts
    f.SaveBtn->Click();
    std::string cells(336, ' ');
    // Cell index 0 is day 1, half hour 1, and only the "R" of "Rx" is stored.
    cells[0] = 'R';
    EXPECT_EQ(orvtest::readFile(saveAnswer), ScheduleBytes("Weekdays", cells));
}

TEST_F(ScheduleEditorTest, AFileRoundTripsByteForByte)
{
    // Every letter of every editor, and bytes no button writes.
    const std::string letters = " MROP12345678ELA";
    std::string cells(336, ' ');
    // The 16 letters repeat over all 336 cells; indices 7 to 9 are then overwritten with bytes
    // that no button writes.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = letters[i % letters.size()];
    cells[7] = '\0';
    cells[8] = '\xff';
    cells[9] = 'x';
    // 255 is the longest name the length byte can state, and its first character is not ASCII.
    std::string name(255, 'n');
    name[0] = '\xe9';
    const std::string original = ScheduleBytes(name, cells);
    ASSERT_TRUE(orvtest::writeFile(home.file("all.psc"), original));

    Tpatrol_schedule_edit& f = shown<Tpatrol_schedule_edit>();
    openAnswer = home.file("all.psc");
    f.LoadBtn->Click();
    EXPECT_TRUE(script.boxes.empty());
    ASSERT_EQ(openRequests.size(), 1u);
    EXPECT_EQ(openRequests[0].filter, "Patrol Schedules|*.psc");
    EXPECT_EQ(openRequests[0].defaultExt, "psc");
    EXPECT_EQ(openRequests[0].initialDir, home.path());
    EXPECT_EQ(f.NameEdit->Text(), name);
    // Index 7 is day 1, half hour 8, that is, cell (8, 1); a byte 0 loads as a one-character cell.
    EXPECT_EQ(f.StringGrid1->Cells(8, 1), std::string(1, '\0')); // a byte 0 is a one-character cell
    EXPECT_EQ(f.StringGrid1->Cells(2, 1), "M");
    EXPECT_TRUE(f.DeleteBtn->isEnabled());

    saveAnswer = home.file("copy.psc");
    f.SaveBtn->Click();
    ASSERT_EQ(saveRequests.size(), 1u);
    // After a load, Save proposes the loaded file's path.
    EXPECT_EQ(saveRequests[0].fileName, home.file("all.psc")); // the file loaded is proposed
    EXPECT_EQ(orvtest::readFile(saveAnswer), original);
}

TEST_F(ScheduleEditorTest, AFileOfAnotherSizeIsAReadErrorAndChangesNothing)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    f.NameEdit->SetText("kept");
    f.StringGrid1->SetCells(3, 3, "O");
    // Files one byte short and one byte long are both refused with the same message.
    for (size_t size : {591, 593}) {
        ASSERT_TRUE(orvtest::writeFile(home.file("bad.sch"), std::string(size, 'R')));
        openAnswer = home.file("bad.sch");
        f.LoadBtn->Click();
        ASSERT_EQ(script.boxes.size(), 1u) << size;
        EXPECT_EQ(script.boxes.back(), "File read error");
        script.boxes.clear();
        EXPECT_EQ(f.NameEdit->Text(), "kept");
        EXPECT_EQ(f.StringGrid1->Cells(3, 3), "O");
        EXPECT_EQ(f.StringGrid1->Cells(4, 3), " ");
        // A failed load leaves the name, the cells, the Delete button and the loaded path as they
        // were.
        EXPECT_FALSE(f.DeleteBtn->isEnabled());
        EXPECT_EQ(f.LoadedFile(), "");
    }
}

TEST_F(ScheduleEditorTest, SaveAndDeleteSayWhatIsMissing)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    f.SaveBtn->Click(); // no name
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Please enter a Schedule Name"});
    EXPECT_TRUE(saveRequests.empty());
    EXPECT_FALSE(f.DeleteBtn->isEnabled()); // nothing loaded or saved: the button stays off
    // The handler is called directly because a click on the disabled button would do nothing.
    f.DeleteBtnClick(f.DeleteBtn);          // and its handler says why
    EXPECT_EQ(script.boxes.back(), "Load a file to delete it");
}

// The name is stored one byte a character (Windows-1252): a character no
// byte holds is refused at Save, naming the field, before a file is asked for.
TEST_F(ScheduleEditorTest, ANameCharacterNoByteHoldsIsRefused)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    f.NameEdit->setText(QString::fromUtf8("Week \u2713"));
    saveAnswer = home.file("week.sch");
    f.SaveBtn->Click();
    EXPECT_EQ(script.boxes, std::vector<std::string>{"\"Schedule Name\" holds a character that cannot be stored (U+2713): settings hold only the characters of the "
               "Windows-1252 code page"});
    EXPECT_TRUE(saveRequests.empty());
    // à and € both have Windows-1252 bytes, 0xe0 and 0x80, so this name is saved.
    f.NameEdit->setText(QString::fromUtf8("Woche \u00e0 \u20ac"));
    f.SaveBtn->Click();
    EXPECT_EQ(orvtest::readFile(saveAnswer), ScheduleBytes("Woche \xe0 \x80", std::string(336, ' ')));
}

TEST_F(ScheduleEditorTest, DeleteAsksWithTheNameAndRemovesTheLastFileSaved)
{
    ASSERT_TRUE(orvtest::writeFile(home.file("old.sch"), ScheduleBytes("Old", std::string(336, 'M'))));
    Tschedule_edit& f = shown<Tschedule_edit>();
    openAnswer = home.file("old.sch");
    f.LoadBtn->Click();
    f.NameEdit->SetText("Renamed");
    saveAnswer = home.file("new.sch");
    // The last file saved is now new.sch, while old.sch is still the file loaded.
    f.SaveBtn->Click();

    const std::string question = "Are you sure that you want to delete \"Renamed\"";
    // "No" leaves the file in place; the question names the current name, not the loaded one.
    script.boxAnswers = {mrNo};
    f.DeleteBtn->Click();
    EXPECT_EQ(script.boxes.back(), question);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(saveAnswer)));

    script.boxAnswers = {mrYes};
    f.DeleteBtn->Click();
    // Deleting changes neither the name nor the cells in the editor.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(saveAnswer))); // the saved file, not the loaded one
    EXPECT_TRUE(QFile::exists(QString::fromStdString(openAnswer)));
    EXPECT_EQ(f.NameEdit->Text(), "Renamed");
    EXPECT_EQ(f.StringGrid1->Cells(1, 1), "M");

    // The file is gone now: deleting it again fails.
    script.boxes.clear();
    script.boxAnswers = {mrYes};
    // The path is still remembered, so a second Yes tries again and reports the failure.
    f.DeleteBtn->Click();
    EXPECT_EQ(script.boxes, (std::vector<std::string>{question, "Problem deleting file; please remove manually"}));
}

TEST_F(ScheduleEditorTest, TheAlarmEditorKeepsItsCellsAndClosesWithOk)
{
    Talarm_schedule& f = shown<Talarm_schedule>();
    EXPECT_EQ(f.Caption(), "Alarm Schedule Editor");
    EXPECT_EQ(f.StringGrid1->Cells(0, 0), "Time hr >");
    f.StringGrid1->SetSelection({1, 1, 48, 1});
    f.LetterButtons.at(3)->Click(); // "A=All Alarms"
    // Unlike the schedule editor, the alarm editor keeps its cells across a hide and a show.
    f.hide();
    f.show();
    EXPECT_EQ(f.StringGrid1->Cells(48, 1), "A");
    f.hide();

    // The script answers the next modal form; Execute returns true for OK and false for Cancel.
    script.then<Talarm_schedule>([](Talarm_schedule& s) {
        s.OKBtn->click();
        return s.ModalResult();
    });
    EXPECT_TRUE(f.Execute());
    script.then<Talarm_schedule>([](Talarm_schedule& s) {
        s.CancelBtn->click();
        return s.ModalResult();
    });
    EXPECT_FALSE(f.Execute());
}

TEST_F(ScheduleEditorTest, ADragAndAClickOnALetterButtonFillTheCells)
{
    Tschedule_edit& f = shown<Tschedule_edit>();
    // The form has to be on screen before the mouse events reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TScheduleGrid* grid = f.StringGrid1;
    const auto centre = [&](int col, int row) { return grid->CellRect(col, row).ToQRect().center(); };
    // Pressing at (17, 1) and releasing at (36, 5) selects 20 columns × 5 rows, so 100 cells take
    // "R".
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(17, 1));
    QTest::mouseMove(grid, centre(36, 5));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(36, 5));
    QTest::mouseClick(f.LetterButtons.at(2), Qt::LeftButton); // "R=Record"
    EXPECT_EQ(grid->Selection(), (TGridRect{17, 1, 36, 5}));
    int recorded = 0;
    for (int row = 1; row <= 7; ++row)
        for (int col = 1; col <= 48; ++col)
            recorded += grid->Cells(col, row) == "R";
    EXPECT_EQ(recorded, 20 * 5);
    EXPECT_EQ(grid->Cells(17, 1), "R");
    EXPECT_EQ(grid->Cells(36, 5), "R");
}
