// A main window in a scratch program folder and settings store, with the
// message boxes and modal dialogs answered by the test, and (when a test
// asks) a simulated camera host on 127.0.0.1.
#pragma once

#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "fakes/fake_camera_host.h"
#include "platform/application.h"
#include "gui/services.h"
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace orvtest {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = QDir::currentPath();
        orv::SetRegistryKeySetting(orv::kDefaultRegistryKey);
        orv::gui::GuiServices fake;
        fake.messageBox = [this](const orv::gui::MessageRequest& r) {
            messages.push_back(r.text);
            return answerToBoxes;
        };
        fake.runModal = [this](orv::gui::TForm& form) { return modalAnswer ? modalAnswer(form) : int(orv::gui::mrCancel); };
        fake.colorDepth = [this] { return colorDepth; };
        fake.splashPause = [](uint32_t) {};
        fake.now = [] { return 45000.5; }; // 15 March 2023, 12:00
        fake.shellOpen = [](const std::string&) { return true; };
        fake.startProcess = [](const std::string&, const std::vector<std::string>&) { return true; };
        services_ = std::make_unique<orv::gui::ScopedServices>(fake);
        orv::Application::instance().setExceptionHandler([this](const std::string& m) { messages.push_back(m); });
    }

    void TearDown() override
    {
        orv::FormRegistry::Instance().DestroyAll();
        window = nullptr;
        host.stop();
        // Let deferred frees and queued quits run before the next test.
        orvtest::pumpFor(50);
        orv::Application::instance().resetTerminated();
        orv::Application::instance().setExceptionHandler({});
        orv::gui::TForm::SetMainForm(nullptr);
        services_.reset();
        QDir::setCurrent(oldCwd_);
    }

    // Changes the stored CONFIG (before the window starts).
    void editConfig(const std::function<void(orv::ConfigRecord&)>& change)
    {
        orv::tregconfig store;
        orv::ConfigRecord config;
        store.ReadConfig(config);
        change(config);
        store.WriteConfig(config);
    }
    void editExtra1(const std::function<void(orv::Extra1Record&)>& change)
    {
        orv::tregconfig store;
        orv::Extra1Record record;
        store.ReadExtra1(record);
        change(record);
        store.WriteExtra1(record);
    }
    void editDiskMan(const std::function<void(orv::DiskManRecord&)>& change)
    {
        orv::tregconfig store;
        orv::DiskManRecord record;
        store.ReadDiskMan(record);
        change(record);
        store.WriteDiskMan(record);
    }

    // Points the stored settings at the simulated host (started here).
    void useHost(bool autoConnect = false, int refreshMs = 100)
    {
        host.start();
        editConfig([&](orv::ConfigRecord& c) {
            c.SetHostAddress("127.0.0.1");
            c.SetHostPort(host.port());
            c.SetUserName("admin");
            c.SetPassword("secret");
            c.SetRefreshInterval(refreshMs);
            c.SetAutoConnect(autoConnect);
            c.SetNoVersionCheck(true);
        });
    }

    // Creates the main window and runs Init (and shows it when asked).
    orv::Torvmain& start(bool show = true)
    {
        window = orv::FormRegistry::Instance().Create<orv::Torvmain>();
        window->Init();
        if (show) {
            window->resize(900, 600);
            window->show();
            QCoreApplication::processEvents();
        }
        return *window;
    }

    void connect()
    {
        window->ToolButton4Click(window->ToolButton4);
    }

    // Waits until no camera of the window's manager has a picture request
    // out (after DeactivateAll, the replies still travelling have landed).
    bool waitForPollsToLand(int timeoutMs = 10000)
    {
        return waitUntil([this] {
            const orv::tremotewebcammanager* manager = window ? window->Manager() : nullptr;
            for (int n = 1; manager && n <= manager->GetCount(); ++n)
                if (manager->GetCamera(n)->PollInFlight())
                    return false;
            return true;
        }, timeoutMs);
    }

    // Waits until the host has seen every connection of the client closed.
    bool waitForHostToFinish(int timeoutMs = 10000)
    {
        return waitUntil([this] {
            for (const auto& r : host.requests())
                if (!r.finished)
                    return false;
            return true;
        }, timeoutMs);
    }

    bool sawMessage(const std::string& text) const
    {
        for (const std::string& m : messages)
            if (m == text)
                return true;
        return false;
    }

    std::string registryFile(const std::string& value) const
    {
        return home.registryPath() + "/HKEY_CURRENT_USER/Software/QuenDral/orvclient1/" + value;
    }
    QByteArray storedValue(const std::string& value) const
    {
        QFile f(QString::fromStdString(registryFile(value)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScratchHome home;
    orvfake::FakeCameraHost host;
    orv::Torvmain* window = nullptr;
    std::vector<std::string> messages;
    int answerToBoxes = orv::gui::mrOk;
    int colorDepth = 24;
    std::function<int(orv::gui::TForm&)> modalAnswer;

private:
    QString oldCwd_;
    std::unique_ptr<orv::gui::ScopedServices> services_;
};

} // namespace orvtest
