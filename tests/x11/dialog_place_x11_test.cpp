// Where the program's windows open under a window manager (openbox on the
// test's Xvfb display, 1024 x 768, and 1280 x 800 in a second run):
// Preferences and About centred on the main window, a message box centred on
// the dialog that raised it, and every form of the gallery wholly within the
// screen's available area. Frames are read from the display itself.
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/preferences.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "gallery.h"
#include "gallery_capture.h"
#include "gui/services.h"
#include "platform/application.h"
#include "platform/program_folder.h"
#include "platform/files/join_path.h"
#include "remote/settings/host_file_record.h"
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "x11_peek.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

using namespace orv;
using orvtest::RectText;
using orvtest::waitUntil;

namespace {

// "x,y wxh" (a frame) or "x,y,w,h" (the work area) as a rectangle.
QRect ParseRect(const std::string& text)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d,%d %dx%d", &x, &y, &w, &h) == 4 ||
        std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4)
        return QRect(x, y, w, h);
    return {};
}

// Centred: the two frames' centres at most 3 pixels apart each way (a box's
// frame may differ by a few pixels from the dialog's it was measured by: the
// window manager gives it only once the box shows).
bool CentredOn(const QRect& inner, const QRect& outer)
{
    const int dx = (2 * inner.x() + inner.width()) - (2 * outer.x() + outer.width());
    const int dy = (2 * inner.y() + inner.height()) - (2 * outer.y() + outer.height());
    return std::abs(dx) <= 6 && std::abs(dy) <= 6;
}

class DialogPlaceX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = QDir::currentPath();
        SetRegistryKeySetting(kDefaultRegistryKey);
        orv::Application::instance().setExceptionHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    void TearDown() override
    {
        FormRegistry::Instance().DestroyAll();
        gui::TForm::SetMainForm(nullptr);
        orvtest::pumpFor(50);
        orv::Application::instance().resetTerminated();
        orv::Application::instance().setExceptionHandler({});
        QDir::setCurrent(oldCwd_);
    }

    // The frame of a window once the window manager has framed and mapped it
    // and the program has heard of it (as before any user could act on it).
    QRect frameOf(QWidget& w)
    {
        const auto id = static_cast<uint32_t>(w.winId());
        QRect frame;
        const bool known = waitUntil(
            [&] {
                if (peek.MapState(id) != "viewable, framed")
                    return false;
                frame = ParseRect(peek.FrameRect(id));
                return w.frameGeometry() == frame;
            },
            10000);
        return known ? frame : QRect();
    }

    QRect workArea() { return ParseRect(peek.WorkArea()); }

    orvtest::X11Peek peek;
    orvtest::ScratchHome home;

private:
    QString oldCwd_;
};

} // namespace

// The main window centred on the screen, as a user's session may place it;
// Preferences, a box it raises and About open centred on their windows.
TEST_F(DialogPlaceX11, PreferencesAndAboutOpenCentredOnTheMainWindowAndABoxOnTheDialog)
{
    {
        tregconfig store;
        ConfigRecord config;
        store.ReadConfig(config);
        config.SetHostAddress("127.0.0.1"); // no "Configure" box at the start
        config.SetNoVersionCheck(true);
        store.WriteConfig(config);
        std::vector<HostFileRecord> hosts(1);
        hosts[0].SetHostName("Front Office");
        hosts[0].SetAddress("127.0.0.1");
        hosts[0].SetPort(8888);
        SaveHostFile(JoinPath(ProgramFolder(), HostFileName), hosts);
    }
    Torvmain* main = FormRegistry::Instance().Create<Torvmain>();
    main->Init();
    gui::TForm::SetMainForm(main);
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty()) << peek.WorkArea();
    main->move(area.x() + (area.width() - main->width()) / 2, area.y() + (area.height() - main->height()) / 2);
    main->show();
    const QRect mainFrame = frameOf(*main);
    ASSERT_FALSE(mainFrame.isEmpty());
    main->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return main->isActiveWindow(); }, 10000));

    std::map<std::string, QRect> frames;
    std::function<void(gui::TForm&)> inside; // what the test does while a dialog is open
    gui::GuiServices hooks;
    hooks.runModal = [&](gui::TForm& form) {
        QTimer::singleShot(0, &form, [&] {
            frames[form.objectName().toStdString()] = frameOf(form);
            if (inside)
                inside(form);
            form.SetModalResult(gui::mrCancel);
        });
        return form.RunModalLoop();
    };
    gui::ScopedServices scoped(hooks);

    // A port that is no number: OK raises a box, with the dialog open.
    QRect box;
    inside = [&](gui::TForm& form) {
        auto& preferences = static_cast<TPreferences&>(form);
        QTimer::singleShot(0, &form, [&] {
            QWidget* shown = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                                  10000));
            box = frameOf(*shown);
            static_cast<QMessageBox*>(shown)->accept();
        });
        preferences.PortEdit->SetText("eighty");
        preferences.OKBtn->click();
    };
    main->Preferences1->Click();
    inside = nullptr;
    main->About1->Click();

    const QRect preferences = frames[FormRegistry::Instance().Get<TPreferences>().objectName().toStdString()];
    const QRect about = frames[FormRegistry::Instance().Get<TAboutBox>().objectName().toStdString()];
    const struct {
        const char* what;
        QRect frame, on;
    } opened[] = {{"Preferences", preferences, mainFrame}, {"About", about, mainFrame}, {"the box", box, preferences}};
    for (const auto& o : opened) {
        ASSERT_FALSE(o.frame.isEmpty()) << o.what;
        EXPECT_TRUE(CentredOn(o.frame, o.on)) << o.what << " at " << RectText(o.frame) << " on " << RectText(o.on);
        EXPECT_TRUE(area.contains(o.frame)) << o.what << " at " << RectText(o.frame) << " in " << RectText(area);
    }
}

// Every form the gallery opens, with its sample data, opens wholly within
// the screen's available area.
TEST_F(DialogPlaceX11, EveryGalleryFormOpensWithinTheAvailableArea)
{
    QDir::setCurrent(QString::fromStdString(home.path()));
    orvtest::ScratchFolder pictures;
    orvgallery::GalleryCapture capture(QString::fromStdString(pictures.path()));
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());
    std::vector<std::string> outside;
    int opened = 0;
    capture.OnShown = [&](gui::TForm& form) {
        const QRect frame = frameOf(form);
        ++opened;
        if (frame.isEmpty() || !area.contains(frame))
            outside.push_back(orvgallery::FormClassName(form).toStdString() + " at " + RectText(frame));
    };
    gui::ScopedServices scoped(orvgallery::GalleryServices(capture));
    for (const orvgallery::GalleryEntry& entry : orvgallery::GalleryForms()) {
        orvgallery::GallerySample sample(capture);
        EXPECT_NO_THROW(entry.show(sample)) << entry.form;
    }
    EXPECT_GE(opened, static_cast<int>(orvgallery::GalleryForms().size()));
    EXPECT_TRUE(outside.empty()) << "in " << RectText(area) << ": " << ::testing::PrintToString(outside);
}
