// Where windows open: at the place a form gives where it fits the screen's
// available area, else centred on the window that opens them, always within
// the area; a message box centred on the dialog that raised it.
#include "gui/common_dialogs.h"
#include "gui/form.h"
#include "gui/services.h"
#include "gui/window_place.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv::gui;

namespace {
std::string Str(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// Centred on the other: the centres at most a pixel apart each way (half a
// pixel of odd sizes).
bool Centred(const QRect& a, const QRect& b)
{
    return std::abs(a.center().x() - b.center().x()) <= 1 && std::abs(a.center().y() - b.center().y()) <= 1;
}
} // namespace

TEST(GuiWindowPlace, TheGivenPlaceWhereItFitsElseCentredOnTheOpenerAndAlwaysWithinTheArea)
{
    const QRect area(0, 30, 1000, 700); // x 0..999, y 30..729
    const QSize frame(200, 100);
    const QRect opener(300, 300, 400, 300); // centre: frame at (400, 400)
    struct Row {
        const char* what;
        std::optional<QPoint> given;
        QRect opener;
        QPoint expected;
    } rows[] = {
        {"given, inside", QPoint(10, 40), opener, QPoint(10, 40)},
        {"given, at the top-left corner", QPoint(0, 30), opener, QPoint(0, 30)},
        {"given, at the bottom-right corner", QPoint(800, 630), opener, QPoint(800, 630)},
        {"given, one past the right", QPoint(801, 630), opener, QPoint(400, 400)},
        {"given, one past the bottom", QPoint(800, 631), opener, QPoint(400, 400)},
        {"given, one past the left", QPoint(-1, 40), opener, QPoint(400, 400)},
        {"given, one past the top", QPoint(10, 29), opener, QPoint(400, 400)},
        {"none: centred on the opener", std::nullopt, opener, QPoint(400, 400)},
        {"centred, at the right edge", std::nullopt, QRect(700, 300, 400, 300), QPoint(800, 400)},
        {"centred, one past the right edge", std::nullopt, QRect(701, 300, 400, 300), QPoint(800, 400)},
        {"centred, above the top", std::nullopt, QRect(300, -100, 400, 200), QPoint(400, 30)},
        {"no opener: centred in the area", std::nullopt, QRect(), QPoint(400, 330)},
        {"no opener, given off the area", QPoint(-50, 0), QRect(), QPoint(400, 330)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Str(PlaceFrame(frame, r.given, r.opener, area)), Str(r.expected)) << r.what;
    // A frame larger than the area keeps its top-left corner in it.
    EXPECT_EQ(Str(PlaceFrame(QSize(1200, 800), std::nullopt, opener, area)), "0,30");
    EXPECT_EQ(Str(PlaceFrame(QSize(1000, 700), std::nullopt, QRect(500, 500, 10, 10), area)), "0,30");
    // No screen known: the given place as it is, else centred on the opener.
    EXPECT_EQ(Str(PlaceFrame(frame, QPoint(-50, 0), opener, QRect())), "-50,0");
    EXPECT_EQ(Str(PlaceFrame(frame, std::nullopt, opener, QRect())), "400,400");
    EXPECT_EQ(Str(PlaceFrame(frame, std::nullopt, QRect(), QRect())), "0,0");
}

class GuiFormPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area = QGuiApplication::primaryScreen()->availableGeometry();
        opener.resize(400, 300);
        opener.move(area.x() + 100, area.y() + 100);
        opener.show();
        opener.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    }
    QRect area;
    TForm opener;
};

TEST_F(GuiFormPlaceTest, AFormOpensAtItsPlaceWhereItFitsElseCentredOnTheWindowThatOpensIt)
{
    TForm dialog;
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().center(), opener.frameGeometry().center());
    dialog.hide();

    dialog.SetPlace(area.topLeft() + QPoint(20, 20));
    dialog.show();
    EXPECT_EQ(dialog.pos(), area.topLeft() + QPoint(20, 20));
    dialog.move(area.topLeft() + QPoint(30, 40)); // the user moves it
    dialog.hide();
    dialog.show(); // it comes back where it was left
    EXPECT_EQ(dialog.pos(), area.topLeft() + QPoint(30, 40));
    dialog.hide();

    dialog.SetPlace(area.topLeft() + QPoint(area.width() - 199, 0)); // one pixel too far right
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().center(), opener.frameGeometry().center());
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
}

TEST_F(GuiFormPlaceTest, AFormThatSizesItselfAsItShowsIsCentredAtItsNewSize)
{
    TForm dialog;
    dialog.resize(100, 50);
    dialog.OnShow = [&](QObject*) { dialog.resize(300, 200); };
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().center(), opener.frameGeometry().center());
}

TEST_F(GuiFormPlaceTest, AMessageBoxOpensCentredOnTheDialogThatRaisedIt)
{
    TForm main;
    main.resize(600, 500);
    main.move(area.topLeft());
    main.show();
    TForm::SetMainForm(&main);
    opener.activateWindow(); // the dialog raising the box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    QRect box;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(orvtest::waitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 10000));
        QWidget* shown = QApplication::activeModalWidget();
        box = shown->frameGeometry();
        static_cast<QMessageBox*>(shown)->accept();
    });
    ShowMessage("Port must be a number");
    TForm::SetMainForm(nullptr);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.center(), opener.frameGeometry().center());
    EXPECT_TRUE(area.contains(box));
}

// The file, folder, font and colour dialogs open centred on the dialog that
// opens them too.
TEST_F(GuiFormPlaceTest, TheCommonDialogsOpenCentredOnTheDialogThatOpensThem)
{
    const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
        {"open", [] { std::string f; RealOpenFileDialog(FileDialogRequest{}, f); }},
        {"save", [] { std::string f; RealSaveFileDialog(FileDialogRequest{}, f); }},
        {"folder", [] { std::string f = QDir::tempPath().toStdString(); RealFolderDialog("Select folder", f); }},
        {"font", [] { TFont f; RealFontDialog(f); }},
        {"colour", [] { TColor c = 0; RealColorDialog(c); }},
    };
    for (const auto& [what, run] : dialogs) {
        opener.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener)) << what;
        QRect shown;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = nullptr;
            ASSERT_TRUE(orvtest::waitUntil([&] { return (dialog = QApplication::activeModalWidget()); }, 10000));
            shown = dialog->frameGeometry();
            static_cast<QDialog*>(dialog)->reject();
        });
        run();
        ASSERT_FALSE(shown.isEmpty()) << what;
        EXPECT_TRUE(Centred(shown, opener.frameGeometry())) << what << ": " << Str(shown.center());
        EXPECT_TRUE(area.contains(shown)) << what;
    }
}
