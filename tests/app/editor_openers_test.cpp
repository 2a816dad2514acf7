// Opening the editors no command opens, by class, as an unattended run's
// "open|FORM" step does: each runs modally; the alarm editor shows the main
// window's GALMSET, the FTP dialog goes through the main window's handler,
// and the mask editor works in the current camera's folder on its
// lastpic.jpg, and makes that folder when it saves into it.
#include "app/dialogs/alarmedit.h"
#include "app/dialogs/ftpsettingdlg.h"
#include "app/dialogs/ledcolors.h"
#include "app/dialogs/maskedit.h"
#include "app/program/editor_openers.h"
#include "main_window_fixture.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/test_files.h"

#include <QDir>
#include <cxxabi.h>
#include <gtest/gtest.h>

using namespace orv;
using orv::gui::mrCancel;
using orv::gui::mrOk;
using orvtest::MainWindowTest;

namespace {
std::string ClassOf(const gui::TForm& form)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status);
    std::string name = plain ? plain : typeid(form).name();
    std::free(plain);
    return name.substr(name.rfind(':') + 1);
}
} // namespace

TEST_F(MainWindowTest, EveryEditorOpensByItsClass)
{
    Torvmain& w = start(false);
    std::vector<std::string> opened;
    modalAnswer = [&](gui::TForm& form) {
        opened.push_back(ClassOf(form));
        return int(mrCancel);
    };
    const std::vector<std::string> editors = {"Tdefcamtype", "Tschedule_edit", "Tmaskedit",     "Talarm_schedule",
                                              "Talarmedit",     "Tftpsettingdlg", "Tpercamftpdlg",
                                              "Tpatrol_schedule_edit"};
    std::vector<std::string> all = editors;
    all.insert(all.end(), {"Tledcolors", "Tquickbar"});
    const std::vector<std::string> classes = EditorFormClasses();
    EXPECT_EQ(classes, all);
    for (const std::string& formClass : classes)
        EXPECT_TRUE(OpenEditorForm(formClass, w)) << formClass;
    EXPECT_EQ(opened, editors) << "the editors run modally";
    EXPECT_TRUE(FormRegistry::Instance().Get<Tledcolors>().isVisible());
    Tquickbar* bar = w.CameraBar();
    ASSERT_NE(bar, nullptr) << "opened as its hidden button opens it";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(w.Button2->Down());
    EXPECT_TRUE(OpenEditorForm("Tquickbar", w));
    EXPECT_EQ(w.CameraBar(), bar) << "an open bar stays";
    EXPECT_FALSE(OpenEditorForm("Torvmain", w));
    EXPECT_FALSE(OpenEditorForm("tmaskedit", w));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, TheAlarmEditorShowsTheWindowsGlobalSettings)
{
    Torvmain& w = start(false);
    w.GALMSET.SetEmailAddress("guard@example.invalid");
    std::string shown;
    modalAnswer = [&](gui::TForm& form) {
        auto& f = dynamic_cast<Talarmedit&>(form);
        f.CopyGlobalBtnClick(f.CopyGlobalBtn);
        shown = f.EmailEdit->Text();
        return int(mrOk);
    };
    OpenEditorForm("Talarmedit", w);
    EXPECT_EQ(shown, "guard@example.invalid");
    EXPECT_TRUE(storedValue("GALMSET").isEmpty()); // never written
}

TEST_F(MainWindowTest, TheMaskEditorWorksInTheCurrentCamerasFolder)
{
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start(false);
    std::string maskPath;
    QImage background;
    modalAnswer = [&](gui::TForm& form) {
        auto& f = dynamic_cast<Tmaskedit&>(form);
        maskPath = f.MaskPath();
        background = f.Background();
        return int(mrCancel);
    };
    OpenEditorForm("Tmaskedit", w); // not connected: the data folder
    EXPECT_EQ(maskPath, w.DataFolderPath() + "mask.bmp");

    connect();
    ASSERT_EQ(w.CurrentCamera(), 1);
    tremotewebcam* camera = w.Manager()->GetCamera(1);
    const std::string folder = w.Manager()->DataFolder() + "/" + camera->Record().Name();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    ASSERT_TRUE(SaveJpegFile(picture, 95, folder + "/lastpic.jpg"));
    OpenEditorForm("Tmaskedit", w);
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(maskPath)).toStdString(),
              QDir::cleanPath(QString::fromStdString(folder + "/mask.bmp")).toStdString());
    EXPECT_GT(qBlue(background.pixel(160, 120)), 150); // its last picture
    EXPECT_LT(qRed(background.pixel(160, 120)), 60);

    // A name from the host that would leave the data folder opens nothing.
    maskPath.clear();
    camera->Record().SetName("../elsewhere");
    OpenEditorForm("Tmaskedit", w);
    EXPECT_TRUE(maskPath.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The camera's name does not name a folder: no mask can be edited for it");
}

// Nothing makes a camera's folder before something is written into it: the
// mask editor's save makes it.
TEST_F(MainWindowTest, TheMaskEditorSavesIntoACameraFolderNotMadeYet)
{
    useHost(false);
    editConfig([](ConfigRecord& c) { c.SetConnectWithMonitoringOff(true); });
    Torvmain& w = start(false);
    connect();
    ASSERT_EQ(w.CurrentCamera(), 1);
    const QString folder =
        QString::fromStdString(w.Manager()->DataFolder() + "/" + w.Manager()->GetCamera(1)->Record().Name());
    ASSERT_FALSE(QDir(folder).exists());
    modalAnswer = [&](gui::TForm& form) {
        auto& f = dynamic_cast<Tmaskedit&>(form);
        f.PaintAt(10, 10);
        f.SaveBtn->Click(); // "Save Mask and Exit"
        return f.ModalResult();
    };
    OpenEditorForm("Tmaskedit", w);
    EXPECT_TRUE(messages.empty()) << messages.front();
    const QImage saved(folder + "/mask.bmp");
    EXPECT_EQ(saved.size(), QSize(320, 240));
    EXPECT_EQ(saved.pixel(10, 10), qRgb(255, 0, 0));
}
