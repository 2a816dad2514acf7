// The folder picker and its create-subfolder box on a scratch folder tree.
#include "app/dialogs/createdirdlg.h"
#include "app/dialogs/quenseldir.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrNo;
using orv::gui::mrNone;
using orv::gui::mrYes;
using orvtest::ModalScript;

namespace {

// Each test gets its own scratch tree holding root/shots/old.
class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(QString::fromStdString(root.path())).mkpath("shots/old")); }
    // Forms live in the process-wide registry; destroying them here makes the next Get build a
    // fresh picker instead of carrying one test's state into the next.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }

    tquenseldir& picker() { return FormRegistry::Instance().Get<tquenseldir>(); }
    std::string at(const std::string& name) const { return root.file(name); }
    static bool isFolder(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }
    static int entries(const std::string& path)
    {
        // This counts files and folders alike, leaving out "." and "..".
        return static_cast<int>(QDir(QString::fromStdString(path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    }

    orvtest::ScratchFolder root;
};

// Chooses a folder by typing it in the "Folder name" box, then presses OK.
std::function<int(tquenseldir&)> TypeAndOk(const std::string& folder)
{
    // The folder is captured by value so the returned lambda does not depend on the caller's
    // string.
    return [folder](tquenseldir& f) {
        f.FolderNameEdit->setText(QString::fromStdString(folder));
        f.OKBtn->Click();
        return f.ModalResult();
    };
}

} // namespace

TEST_F(FolderPickerTest, StartsAtTheFolderAndTheNameFollowsTheTree)
{
    ModalScript script;
    script.then<tquenseldir>([&](tquenseldir& f) {
        EXPECT_EQ(f.FolderTree->Folder(), at("shots"));
        EXPECT_EQ(f.ChosenFolder(), at("shots"));
        f.FolderTree->SetFolder(at("shots/old"));
        // Moving the tree writes the full path into the name box.
        EXPECT_EQ(f.FolderNameEdit->text().toStdString(), at("shots/old"));
        f.OKBtn->Click();
        return f.ModalResult();
    });
    std::string folder = at("shots") + "/"; // a trailing separator is dropped
    // Execute reads folder as the starting point and overwrites it with the chosen folder when it
    // returns true on OK.
    EXPECT_TRUE(picker().Execute(folder));
    EXPECT_EQ(folder, at("shots/old"));
    // Choosing a folder that already exists raises no message box.
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(entries(at("shots")), 1); // nothing created
}

TEST_F(FolderPickerTest, AMissingFolderIsCreatedOnlyAfterYes)
{
    ModalScript script;
    // The message boxes are answered in order: the first "Create Folder" box with No, the second
    // with Yes.
    script.boxAnswers = {mrNo, mrYes};
    script.then<tquenseldir>([&](tquenseldir& f) {
        f.FolderNameEdit->setText(QString::fromStdString(at("shots/new")));
        f.OKBtn->Click(); // No: the dialog stays open
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Answering No leaves the disk untouched.
        EXPECT_FALSE(isFolder(at("shots/new")));
        f.OKBtn->Click(); // Yes
        return f.ModalResult();
    });
    std::string folder = at("shots");
    EXPECT_TRUE(picker().Execute(folder));
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"Create Folder", "Create Folder"}));
    EXPECT_EQ(folder, at("shots/new"));
    EXPECT_TRUE(isFolder(folder));

    // A second run is cancelled, so Execute returns false and folder keeps what the first run
    // chose.
    script.then<tquenseldir>([](tquenseldir&) { return int(mrCancel); });
    EXPECT_FALSE(picker().Execute(folder));
    EXPECT_EQ(folder, at("shots/new"));
}

TEST_F(FolderPickerTest, AFolderThatCannotBeCreatedReturnsFalseAndKeepsTheFolder)
{
    // A plain file stands in the way, so no folder can be made under it.
    ASSERT_TRUE(orvtest::writeFile(at("plain.txt"), "not a folder"));
    ModalScript script;
    script.boxAnswers = {mrYes};
    script.then<tquenseldir>(TypeAndOk(at("plain.txt/sub")));
    std::string folder = at("shots");
    // The user says Yes, creation fails, an error box follows, and Execute reports false.
    EXPECT_FALSE(picker().Execute(folder));
    EXPECT_EQ(script.boxes,
              (std::vector<std::string>{"Create Folder", "Error creating directory " + at("plain.txt/sub")}));
    // After the failed creation, folder keeps its starting value.
    EXPECT_EQ(folder, at("shots"));
}

TEST_F(FolderPickerTest, CreateSubfolderMovesThePickerToTheNewFolder)
{
    ModalScript script;
    // The picker's script runs first; the three Tcreatedirdlg scripts are used in order, one for
    // each NewFolderBtn click.
    script.then<tquenseldir>([&](tquenseldir& f) {
        f.NewFolderBtn->Click();
        EXPECT_EQ(f.FolderTree->Folder(), at("shots/2023"));
        EXPECT_EQ(f.ChosenFolder(), at("shots/2023"));
        f.NewFolderBtn->Click(); // cancelled: stays
        f.NewFolderBtn->Click(); // empty name: cancels
        EXPECT_EQ(f.ChosenFolder(), at("shots/2023"));
        f.OKBtn->Click();
        return f.ModalResult();
    });
    script.then<Tcreatedirdlg>([&](Tcreatedirdlg& d) {
        // The box is opened on the picker's folder at the time of the click, which is shots.
        EXPECT_EQ(d.FolderLabel->text().toStdString(), "Create subfolder in : " + at("shots"));
        d.NameEdit->setText("old"); // exists: the error, and the box stays open
        d.OKBtn->Click();
        EXPECT_EQ(d.ModalResult(), mrNone);
        d.NameEdit->setText("2023");
        d.OKBtn->Click();
        return d.ModalResult();
    });
    script.then<Tcreatedirdlg>([](Tcreatedirdlg& d) {
        d.NameEdit->setText("never");
        return int(mrCancel);
    });
    script.then<Tcreatedirdlg>([](Tcreatedirdlg& d) {
        d.OKBtn->Click();
        return d.ModalResult();
    });
    std::string folder = at("shots");
    EXPECT_TRUE(picker().Execute(folder));
    EXPECT_EQ(folder, at("shots/2023"));
    // Only the error for the existing name shows; cancelling and the empty name raise no box.
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Error creating directory : " + at("shots/old")});
    EXPECT_TRUE(isFolder(at("shots/2023")));
    EXPECT_FALSE(isFolder(at("shots/2023/never")));
    // The new folder is left empty: neither "never" nor anything else was made inside it.
    EXPECT_EQ(entries(at("shots/2023")), 0);
}
