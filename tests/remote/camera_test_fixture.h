// A camera manager against the simulated host over loopback, with the
// change callback recorded.
#pragma once

// Faults are written with designated initializers; the fields left out keep
// their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "fakes/fake_camera_host.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/remote_error_text.h"
#include "remote/protocol/request_codes.h"
#include "support/test_support.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orvtest {

class CameraHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.start();
        config.SetHostAddress("127.0.0.1");
        config.SetHostPort(host.port());
        config.SetUserName("admin");
        config.SetPassword("secret");
        config.SetRefreshInterval(50);
    }

    void TearDown() override { manager.reset(); }

    std::string DataFolder() const { return home.file("data"); }

    // The manager's callback holds a token: managerAlive expires exactly
    // when the manager has been freed.
    orv::ManagerPtr MakeManager()
    {
        auto token = std::make_shared<int>(0);
        managerAlive = token;
        return orv::tremotewebcammanager::Create(
            DataFolder(), config, orv::Extra1Record{},
            [this, token](const orv::ReplyHeader& h, const std::vector<uint8_t>& payload) {
                changes.push_back(h);
                lastPayload = payload;
                if (onChange)
                    onChange(h);
            });
    }

    // Login, camera list, cameras built (not yet polling).
    void Connect()
    {
        manager = MakeManager();
        ASSERT_EQ(manager->Login(), orv::StatusSuccess);
        ASSERT_EQ(manager->FetchCameraDefs(), orv::StatusSuccess);
        manager->LoadCameraList();
    }

    // Picture requests of one camera in the host's log, in order.
    std::vector<orvfake::HostRequest> PollsOf(int camera) const
    {
        std::vector<orvfake::HostRequest> polls;
        for (const auto& r : host.requests())
            if (r.complete && r.request.code == 700 && r.request.camera == camera)
                polls.push_back(r.request);
        return polls;
    }

    int ChangesOf(int camera) const
    {
        int n = 0;
        for (const auto& h : changes)
            if (h.CameraNumber() == camera)
                ++n;
        return n;
    }

    static bool Near(QRgb got, const QColor& want, int tolerance = 12)
    {
        return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance
            && std::abs(qBlue(got) - want.blue()) <= tolerance;
    }

    ScratchHome home;
    orvfake::FakeCameraHost host;
    orv::ConfigRecord config;
    std::vector<orv::ReplyHeader> changes;
    std::vector<uint8_t> lastPayload;
    std::function<void(const orv::ReplyHeader&)> onChange;
    orv::ManagerPtr manager;
    std::weak_ptr<int> managerAlive;
};

} // namespace orvtest
