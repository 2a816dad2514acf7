// fuzz-links: orv_app orv_media orv_remote orv_platform
// Writes the seed corpora of the targets that read the program's own files,
// each written by the code that writes it (records, host list, schedules,
// captions, ignore.cam, the mask editor's bitmap writer):
// fuzz_seeds_files <tests/fuzz/corpus>.
#include "app/mask_file.h"
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_input.h"
#include "media/appbar/cambar_data.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/captions/global_caption_record.h"
#include "remote/schedules/schedule_record.h"
#include "remote/settings/alarm_settings_record.h"
#include "remote/settings/config_record.h"
#include "remote/settings/diskman_record.h"
#include "remote/settings/extra1_record.h"
#include "remote/settings/extra_record.h"
#include "remote/settings/ftp_settings_record.h"
#include "remote/settings/host_list.h"
#include "remote/settings/password_scramble.h"
#include "remote/settings/rac_settings_record.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using orvseeds::Write;
namespace fs = std::filesystem;

namespace {

fs::path scratch;

// Reads the whole file in binary mode, so CR, LF and NUL bytes reach the seed exactly as the
// writer produced them.
std::string ReadBack(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies a record's raw bytes() buffer into a string, so each settings record goes into a seed
// without a file; R only needs bytes() returning something with data() and size().
template <class R> std::string Bytes(const R& record)
{
    return std::string(reinterpret_cast<const char*>(record.bytes().data()), record.bytes().size());
}

// Encodes the image as BMP into an in-memory QByteArray through a QBuffer; the buffer must be
// opened for writing before QImageWriter uses it, and if the write fails the result is an empty
// string.
std::string Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes.toStdString();
}

} // namespace

// Takes exactly one argument, the corpus root; any other count prints the usage and exits with 2
// before anything is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds_files <corpus folder>\n");
        return 2;
    }
    // Root must be set before the first Write, because every seed is placed under it as
    // <root>/<target>/<name>.
    orvseeds::Root() = argv[1];
    // The offscreen platform has to be chosen before QGuiApplication is built, so QPainter, the
    // image writers and the JPEG encoder run without a display; the last argument 1 overrides any
    // existing value.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The process id in the folder name keeps two concurrent runs from writing into each other's
    // scratch files.
    scratch = fs::temp_directory_path() / ("fuzz-seeds-" + std::to_string(getpid()));
    fs::create_directories(scratch);

    // *.CDF
    {
        orv::CameraTypeRecord type;
        using L = orv::CameraTypeLayout;
        type.SetText(L::TypeName, "Simulated PTZ");
        type.SetText(L::SnapshotUrl, "/image.jpg");
        type.SetText(L::PanLeftUrl, "/ptz?move=left");
        type.SetText(L::PresetUrl, "/ptz?preset=");
        type.SetFlag(L::MultiChannel, true);
        type.SetPresetCount(4);
        type.SetChannelCount(4);
        type.SetMotionProtocol(2);
        // Functions() returns a table that is edited and then stored back with SetFunctions,
        // filling entries 1 and 16; the second entry has an empty description and its boolean set.
        orv::UserFunctionTable functions = type.Functions();
        functions.SetEntry(1, {true, "Light", "Switch the light", false, "/light"});
        functions.SetEntry(16, {true, "Page", "", true, "http://10.0.0.7/"});
        type.SetFunctions(functions);
        orv::WriteCameraTypeFile((scratch / "SimulatedPTZ.CDF").string(), type);
        Write("camera_type_file", "ptz", ReadBack(scratch / "SimulatedPTZ.CDF"));
        // The "short" seed keeps only the first 300 bytes of the same file, so the reader also
        // starts from a truncated record.
        Write("camera_type_file", "short", ReadBack(scratch / "SimulatedPTZ.CDF").substr(0, 300));
    }

    // hosts.dat
    {
        // The three hosts use ports 8000, 0 and 65535, covering both ends of the 16-bit port range
        // along with an ordinary value.
        orv::HostList hosts;
        for (const auto& [name, address, port] : {std::tuple{"Office", "10.0.0.2", 8000}, {"home", "cams.example", 0},
                                                   {"Warehouse", "192.168.1.20", 65535}}) {
            orv::HostFileRecord r;
            r.SetHostName(name);
            r.SetAddress(address);
            r.SetPort(port);
            r.SetUserName("admin");
            r.SetPassword("secret");
            hosts.Add(r);
        }
        hosts.SaveToFile((scratch / "hosts.dat").string());
        const std::string file = ReadBack(scratch / "hosts.dat");
        Write("hosts_dat", "three", file);
        // The second hosts seed is cut to 1552 + 100 = 1652 bytes, so it ends partway through the
        // saved file.
        Write("hosts_dat", "one-and-a-bit", file.substr(0, 1552 + 100));
    }

    // *.sch, *.psc
    {
        // Days 1 to 5, half-hours 17 to 36, are set to 'R': 20 cells a day, 100 in total. One 'M'
        // cell at day 7, half-hour 48 adds a second value; the indices are 1-based, as in the
        // schedule target's loops.
        orv::ScheduleRecord week;
        week.SetName("Office hours");
        for (int day = 1; day <= 5; ++day)
            for (int half = 17; half <= 36; ++half)
                week.SetCell(day, half, 'R');
        week.SetCell(7, 48, 'M');
        orv::SaveScheduleFile((scratch / "week.sch").string(), week);
        Write("schedule_file", "week", ReadBack(scratch / "week.sch"));
    }

    // globcap.dat
    {
        // The same record is saved twice to the same path. The second save changes the template to
        // tags that include an unknown one and a lone '<', and also turns on a transparent
        // background and right alignment.
        orv::GlobalCaptionRecord captions;
        captions.SetCaptionsOn(true);
        captions.SetCaptionTemplate("<CAMNAME> at <SHORTTIME> on <LONGDATE> (<camaddress>)");
        captions.SetFontName("DejaVu Sans");
        captions.SetFontColor(0x00FFFF);
        captions.SetFontSize(12);
        captions.SetFontStyle(orv::GlobalCaptionRecord::StyleBold | orv::GlobalCaptionRecord::StyleUnderline);
        captions.SetVerticalPosition(orv::GlobalCaptionRecord::PositionBottom);
        captions.SetAlignment(orv::GlobalCaptionRecord::AlignCentre);
        orv::SaveGlobalCaptionRecord((scratch / "globcap.dat").string(), captions);
        Write("globcap_dat", "bottom-centre", ReadBack(scratch / "globcap.dat"));
        captions.SetCaptionTemplate("<SPECDATE> <LONGTIME> <unknown> <");
        captions.SetTransparentBackground(true);
        captions.SetAlignment(orv::GlobalCaptionRecord::AlignRight);
        orv::SaveGlobalCaptionRecord((scratch / "globcap.dat").string(), captions);
        Write("globcap_dat", "unmatched", ReadBack(scratch / "globcap.dat"));
    }

    // ignore.cam
    orv::WriteIgnoreList((scratch / "ignore.cam").string(), {"Gate", "hall", "Yard 2"});
    // The first ignore.cam seed comes from the writer. The second is written by hand and mixes LF,
    // CR and CRLF line ends, has an empty line, has "gate" differing from "Gate" only in case, and
    // has no final line end.
    Write("ignore_cam", "three", ReadBack(scratch / "ignore.cam"));
    Write("ignore_cam", "lf-and-cr", "Gate\nhall\rYard\r\n\r\ngate\nlast");

    // orvrc.ini, as an installation writes it by hand
    Write("orvrc_ini", "user", "[system]\r\ncheckdup=true\r\nregkey=\\Software\\QuenDral\\orvclient1\r\n");
    // The machine variant uses LF only, a ';' comment line, a differently cased section name,
    // spaces around '=' and a quoted value, while the user variant uses CRLF and plain values.
    Write("orvrc_ini", "machine", "; site settings\n[System]\nuse_HKEY_MACHINE = \"True\"\nregkey=\\Software\\Site\\cams\n");

    // The settings records: one piece per value (CONFIG, EXTRA, GALMSET,
    // EXTRA1, FTPSETTINGS, RACSETTINGS, DISKMAN, CAMBARDATA).
    {
        orv::ConfigRecord config;
        config.SetHostAddress("10.0.0.2");
        config.SetHostPort(8000);
        config.SetUserName("admin");
        config.SetPassword("secret");
        config.SetRefreshInterval(200);
        config.SetWindowWidth(800);
        config.SetWindowHeight(600);
        config.SetAutoConnect(true);
        orv::ExtraRecord extra;
        extra.SetDataFolder("/var/lib/orvrc/");
        orv::Extra1Record extra1;
        // The admin password is stored only in the form ScramblePassword produces, as Extra1Record
        // expects it.
        extra1.SetScrambledAdminPassword(orv::ScramblePassword("admin1"));
        extra1.SetPrintRows(2);
        extra1.SetPrintColumns(3);
        orv::DiskManRecord diskman;
        diskman.SetCellWidth(160);
        diskman.SetCellHeight(120);
        const orv::media::CamBarData bar(1024, 768);
        std::string in;
        orvfuzz::PutPiece(in, Bytes(config));
        orvfuzz::PutPiece(in, Bytes(extra));
        // The alarm, FTP and RAC records stay default-constructed. The piece order here fixes
        // which value each piece of the settings target becomes.
        orvfuzz::PutPiece(in, Bytes(orv::AlarmSettingsRecord{}));
        orvfuzz::PutPiece(in, Bytes(extra1));
        orvfuzz::PutPiece(in, Bytes(orv::FtpSettingsRecord{}));
        orvfuzz::PutPiece(in, Bytes(orv::RacSettingsRecord{}));
        orvfuzz::PutPiece(in, Bytes(diskman));
        orvfuzz::PutPiece(in, std::string(reinterpret_cast<const char*>(bar.bytes().data()), bar.bytes().size()));
        Write("settings_records", "set", in);
        // The "fresh" seed is eight empty pieces, one for each of the eight values listed above.
        std::string fresh;
        for (int i = 0; i < 8; ++i)
            orvfuzz::PutPiece(fresh, "");
        Write("settings_records", "fresh", fresh);
    }

    // mask.bmp as the mask editor saves it (flags 0), a small and an 8-bit
    // one, and the camera's last picture (flags 2, 3: turned).
    {
        // The temporary QPainter is destroyed at the end of its statement, which ends painting
        // before Bmp reads the image. The rectangle at (40, 30), 64 by 48, is filled with the
        // masked colour.
        QImage mask = orv::WhiteMaskPicture();
        QPainter(&mask).fillRect(40, 30, 64, 48, QColor(orv::kMaskedColour));
        // Each mask_bmp seed starts with one flags byte. 0 is used for the editor's bitmaps; 2 and
        // 3 are used for the JPEG picture below.
        Write("mask_bmp", "editor", std::string(1, '\0') + Bmp(mask));
        Write("mask_bmp", "small", std::string(1, '\0') + Bmp(mask.scaled(16, 12)));
        // Converting to Format_Indexed8 makes the BMP writer produce a palette image instead of
        // the true-colour one above.
        Write("mask_bmp", "indexed", std::string(1, '\0') + Bmp(mask.scaled(24, 18).convertToFormat(QImage::Format_Indexed8)));
        std::string jpeg;
        // The picture is a 32 by 24 scaled copy of the mask, encoded at quality 75. The same bytes
        // are used under flags 2 and 3.
        orv::EncodeJpeg(mask.scaled(32, 24), 75, jpeg);
        Write("mask_bmp", "picture", std::string(1, '\2') + jpeg);
        Write("mask_bmp", "picture-turned", std::string(1, '\3') + jpeg);
    }

    fs::remove_all(scratch);
    return 0;
}
