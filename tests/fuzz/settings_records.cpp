// fuzz-links: orv_fuzz_support orv_app orv_media orv_remote orv_platform
// The settings records as the start-up reads them from the store (CONFIG,
// EXTRA, GALMSET, EXTRA1, FTPSETTINGS, RACSETTINGS, DISKMAN) and the camera
// bar its CAMBARDATA, then what the start-up takes from them: every field,
// the window's size and place, the refresh interval, the passwords, the
// data folder and the thumbnail size.
//
// Input: one piece per value, in that order; a value whose piece is empty
// is missing from the store.
#include "app/main/window_placement.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "media/appbar/cambar_data.h"
#include "platform/files/long_path.h"
#include "platform/registry/registry.h"
#include "remote/settings/password_scramble.h"
#include "remote/settings/registry_key_setting.h"
#include "remote/settings/tregconfig.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartQt();
    FreshStore();
    FuzzInput in(data, size);
    orv::SetRegistryKeySetting(orv::kDefaultRegistryKey);
    {
        orv::TRegistry store;
        store.OpenKey(orv::kDefaultRegistryKey, true);
        for (const char* name : {"CONFIG", "EXTRA", "GALMSET", "EXTRA1", "FTPSETTINGS", "RACSETTINGS", "DISKMAN"})
            if (const std::string value = in.piece(); !value.empty())
                store.WriteBinaryData(name, value.data(), value.size());
        if (const std::string value = in.piece(); !value.empty()) {
            orv::TRegistry bar;
            bar.OpenKey(orv::media::kCamBarDataKey, true);
            bar.WriteBinaryData(orv::media::kCamBarDataValue, value.data(), value.size());
        }
    }

    orv::tregconfig store;
    orv::ConfigRecord config;
    orv::ExtraRecord extra;
    orv::AlarmSettingsRecord alarms;
    orv::Extra1Record extra1;
    orv::FtpSettingsRecord ftp;
    orv::RacSettingsRecord rac;
    orv::DiskManRecord diskman;
    store.ReadConfig(config);
    store.ReadExtra(extra);
    store.ReadAlarmSettings(alarms);
    store.ReadExtra1(extra1);
    store.ReadFtpSettings(ftp);
    store.ReadRacSettings(rac);
    store.ReadDiskMan(diskman);

    (void)config.SelectedHostName();
    (void)config.HostAddress();
    (void)config.UserName();
    (void)config.Password();
    (void)config.ThirdLoginString();
    (void)config.DataFolder();
    (void)config.EffectiveRefreshInterval();
    (void)orv::PlaceNormalWindow(QSize(config.WindowWidth(), config.WindowHeight()), QSize(640, 480),
                                 QRect(0, 0, 1024, 768));
    (void)orv::UnscramblePassword(extra1.ScrambledAdminPassword());
    (void)orv::UnscramblePassword(extra1.ScrambledUserPassword());
    (void)extra1.UnusedText536();
    (void)extra1.UnusedText792();
    std::string folder = extra.DataFolder();
    orv::GetLongProgramPath(folder, 255);
    diskman.ClampCellSize();
    (void)alarms.WavFile();
    (void)alarms.EmailAddress();
    (void)alarms.WebAddress();
    (void)alarms.ProgramToRun();
    (void)ftp.RemoteHost();
    (void)ftp.UserName();
    (void)ftp.Password();
    (void)ftp.RemotePath();
    (void)ftp.AlarmRemotePath();

    orv::media::CamBarData bar(1024, 768);
    if (orv::media::LoadCamBarData(bar))
        (void)bar.FloatRect();
    return 0;
}
