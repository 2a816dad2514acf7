#include "fuzz/support/host_rig.h"

#include "fuzz/support/fuzz_env.h"
#include "platform/application.h"
#include "platform/message_pump.h"
#include "remote/cameras/camera_record.h"
#include "remote/settings/config_record.h"
#include "remote/settings/extra1_record.h"

namespace orvfuzz {

std::string CameraRecordBytes(const std::string& name)
{
    orv::CameraRecord record;
    record.SetName(name);
    record.SetAddress("10.0.0.7");
    record.SetPicturePath("cam.jpg");
    const auto& b = record.bytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void PumpOnce() { orv::PumpStep(1); }

HostRig::HostRig(int cameras)
{
    StartQt();
    // Exceptions at dispatch boundaries are part of what the host may cause;
    // the program shows them, the fuzzer only needs them not to crash.
    orv::Application::instance().setExceptionHandler([](const std::string&) {});
    const std::string data = FreshFolder("data");
    std::string list;
    for (int i = 1; i <= cameras; ++i)
        list += CameraRecordBytes("cam" + std::to_string(i));
    WriteFile(data + "/remcams.def", list);

    orv::ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(peer_.port());
    config.SetUserName("admin");
    config.SetPassword("secret");
    config.SetRefreshInterval(60000); // one poll per activation
    manager_ = orv::tremotewebcammanager::Create(data, config, orv::Extra1Record{},
                                                  [this](const orv::ReplyHeader&, const std::vector<uint8_t>&) {
                                                      ++changes;
                                                  });
    manager_->LoadCameraList();
}

HostRig::~HostRig()
{
    manager_.reset();
    // A manager still in use is freed from the event loop.
    for (int i = 0; i < 10; ++i)
        PumpOnce();
}

void HostRig::expectReply(std::vector<std::string> chunks, bool reset)
{
    LoopbackPeer::Script script;
    script.waitForBytes = 152;
    script.pieces = std::move(chunks);
    script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    peer_.expect(std::move(script));
}

} // namespace orvfuzz
