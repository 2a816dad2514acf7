// The tools the demo runs: orvrc-camtype writes a camera-type file the
// client's type list finds, and orvhost-sim gives its cameras a type and
// three extra functions and logs every request it answers.
#include "camtype/camera_type_fields.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/cameras/camera_types.h"
#include "remote/cameras/webcam_manager.h"
#include "net/tcp_port.h"
#include "remote/protocol/remote_helper.h"
#include "remote/protocol/request_codes.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orv;

namespace {

struct ToolRun {
    // Stays -1 when the tool does not finish within 30 s or ends abnormally.
    int exitCode = -1;
    std::string out, err;
};

// Runs a tool from the test binary's own folder and waits up to 30 s. On a timeout it returns -1
// with empty output. Both output streams are read only after the tool exits.
ToolRun RunTool(const char* tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/" + tool, arguments);
    ToolRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Starts orvhost-sim with the arguments; its port, or 0 when it does not
// come up.
int StartHostSimulator(QProcess& sim, const QStringList& arguments)
{
    sim.start(QCoreApplication::applicationDirPath() + "/orvhost-sim", arguments);
    if (!sim.waitForStarted(10000))
        return 0;
    // Output is collected across polls, because each read returns only the bytes that are new. The
    // poll stops once the listening line is seen or the simulator has exited. The tests pass
    // --port 0 and learn the real port from this line.
    QString out;
    const QRegularExpression listening("orvhost-sim listening on 127\\.0\\.0\\.1:(\\d+)");
    QRegularExpressionMatch m;
    orvtest::waitUntil(
        [&] {
            out += QString::fromLatin1(sim.readAllStandardOutput());
            m = listening.match(out);
            return m.hasMatch() || sim.state() == QProcess::NotRunning;
        },
        30000);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// SetCameraTypeField returns "" when the field is set, otherwise an error message. The cases probe
// the bounds: presets up to 255, channels of at least 1, a numeric protocol, multichannel given as
// a number, an unknown field, and a missing '='.
TEST(CameraTypeTool, FieldsByNameGoThroughTheRecord)
{
    CameraTypeRecord record;
    const struct {
        const char* assignment;
        const char* error; // "" = set
    } cases[] = {
        {"name=Sim PTZ", ""},
        {"panleft=/ptz?left", ""},
        {"autofocus=/ptz?af", ""},
        {"presets=255", ""},
        {"channels=64", ""},
        {"protocol=4", ""},
        {"multichannel=1", ""},
        {"presets=256", "bad value for presets: 256"},
        {"channels=0", "bad value for channels: 0"},
        {"protocol=x", "bad value for protocol: x"},
        {"multichannel=yes", "bad value for multichannel: yes"},
        {"colour=red", "unknown field: colour"},
        {"name", "expected name=value: name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvtools::SetCameraTypeField(record, c.assignment), c.error) << c.assignment;
    // Rejected assignments leave the record unchanged. presets=256 and channels=0 fail, so 255 and
    // 64 remain.
    EXPECT_EQ(record.Name(), "Sim PTZ");
    EXPECT_EQ(record.Text(CameraTypeLayout::PanLeftUrl), "/ptz?left");
    // The field name autofocus is stored in the FocusAutoUrl slot. Likewise tiltup goes to
    // PanUpUrl further on.
    EXPECT_EQ(record.Text(CameraTypeLayout::FocusAutoUrl), "/ptz?af");
    EXPECT_EQ(record.PresetCount(), 255);
    EXPECT_EQ(record.ChannelCount(), 64);
    EXPECT_EQ(record.MotionProtocol(), 4);
    EXPECT_TRUE(record.Flag(CameraTypeLayout::MultiChannel));
    EXPECT_EQ(orvtools::ShowCameraTypeField(record, "presets"), "255");
}

// The file name is built from "Sim PTZ, v1" without its spaces and comma, giving SimPTZv1.CDF, and
// save prints its path. The type list then finds the type by a lower-case name.
TEST(CameraTypeTool, SaveWritesTheFileTheTypeListFindsAndShowPrintsIt)
{
    orvtest::ScratchFolder folder;
    const ToolRun save = RunTool("orvrc-camtype", {"save", QString::fromStdString(folder.path()), "name=Sim PTZ, v1",
                                                   "tiltup=/ptz?up", "presets=3"});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out, folder.file("SimPTZv1.CDF") + "\n");

    CameraTypeList types;
    types.Load(folder.path());
    const int i = types.Find("sim ptz, v1");
    ASSERT_GE(i, 0);
    EXPECT_EQ(types.At(size_t(i)).Text(CameraTypeLayout::PanUpUrl), "/ptz?up");
    EXPECT_EQ(types.At(size_t(i)).PresetCount(), 3);

    const ToolRun show = RunTool("orvrc-camtype", {"show", QString::fromStdString(folder.file("SimPTZv1.CDF"))});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("name=Sim PTZ, v1\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("tiltup=/ptz?up\n"), std::string::npos);

    // Bad field values make save exit with 2. A file that cannot be read makes show exit with 1
    // and name the file on stderr.
    EXPECT_EQ(RunTool("orvrc-camtype", {"save", QString::fromStdString(folder.path()), "name= . "}).exitCode, 2);
    EXPECT_EQ(RunTool("orvrc-camtype", {"save", QString::fromStdString(folder.path()), "presets=-1"}).exitCode, 2);
    const ToolRun missing = RunTool("orvrc-camtype", {"show", QString::fromStdString(folder.file("none.CDF"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.CDF"), std::string::npos) << missing.err;
}

// The type editor's tool stores texts as the client's records do, one
// Windows-1252 byte a character, and refuses a character they cannot hold.
TEST(CameraTypeTool, TextsAreWindows1252)
{
    CameraTypeRecord record;
    // ü becomes the single byte 0xFC and € becomes 0x80, and ShowCameraTypeField turns the bytes
    // back into the same characters. U+2713 has no Windows-1252 byte, so the field is refused and
    // stays empty.
    EXPECT_EQ(orvtools::SetCameraTypeField(record, "name=K\u00fcche \u20ac"), "");
    EXPECT_EQ(record.Name(), "K\xfc" "che \x80");
    EXPECT_EQ(orvtools::ShowCameraTypeField(record, "name"), "K\u00fcche \u20ac");
    EXPECT_EQ(orvtools::SetCameraTypeField(record, "panleft=/\u2713"),
              "panleft: the character U+2713 cannot be stored (records hold Windows-1252 text)");
    EXPECT_EQ(record.Text(CameraTypeLayout::PanLeftUrl), "");

    orvtest::ScratchFolder folder;
    const ToolRun refused =
        RunTool("orvrc-camtype", {"save", QString::fromStdString(folder.path()), QString::fromUtf8("name=Cam \u2713")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("name: the character U+2713"), std::string::npos) << refused.err;
}

// orvhost-sim as the demo runs it, reached by the client's own camera
// manager.
TEST(HostSimulator, CamerasHaveATypeAndThreeFunctionsAndEveryRequestIsLogged)
{
    orvtest::ScratchHome home;
    const std::string log = home.file("host.log");
    QProcess sim;
    // Two cameras, no frames, 32x24 pictures, each given the type "Sim PTZ". Every answered
    // request is written to the log file.
    const int port = StartHostSimulator(sim, {"--port", "0", "--cameras", "2", "--fps", "0", "--size", "32x24",
                                              "--type", "Sim PTZ", "--log", QString::fromStdString(log)});
    ASSERT_NE(port, 0) << sim.readAllStandardError().toStdString();

    ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(port);
    config.SetUserName("admin");
    config.SetPassword("secret");
    // The client's own manager logs in, fetches the camera definitions and loads the list. The
    // type name and the user functions checked below come from the simulator's replies.
    ManagerPtr manager = tremotewebcammanager::Create(home.file("data"), config, Extra1Record{}, nullptr);
    ASSERT_EQ(manager->Login(), StatusSuccess);
    ASSERT_EQ(manager->FetchCameraDefs(), StatusSuccess);
    manager->LoadCameraList();
    ASSERT_EQ(manager->GetCount(), 2);
    const CameraRecord& record = manager->GetCamera(2)->Record();
    EXPECT_EQ(record.TypeName(), "Sim PTZ");
    const UserFunctionTable functions = record.UserFunctions();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(functions.Entry(n).enabled) << n;
        EXPECT_FALSE(functions.Entry(n).name.empty()) << n;
        EXPECT_FALSE(functions.Entry(n).hint.empty()) << n;
    }
    // Function 4 stays the default entry, so exactly the first three are filled in.
    EXPECT_EQ(functions.Entry(4), UserFunction{});

    // These three calls produce the last three log lines. E carries the function number 2 and,
    // further on, the preset number 3.
    manager->GetCamera(2)->RunExtraFunction(2);
    manager->GetCamera(1)->SendPtzCommand(RequestPanLeft);
    manager->GetCamera(1)->GotoPreset(3);

    // time code=... camera=... E=... status=..., one line per request.
    const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} code=(\\d+) camera=(\\d+) "
                                  "E=(-?\\d+) status=(\\d+)$");
    std::vector<std::string> seen;
    // The log is read again until it has five lines. A line that does not match the pattern is
    // kept as "unreadable: …", so a malformed line shows up in the failure message.
    ASSERT_TRUE(orvtest::waitUntil([&] {
        seen.clear();
        for (const QString& l : QString::fromStdString(orvtest::readFile(log)).split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch f = line.match(l);
            seen.push_back(f.hasMatch() ? (f.captured(1) + " " + f.captured(2) + " " + f.captured(3) + " "
                                           + f.captured(4)).toStdString()
                                        : "unreadable: " + l.toStdString());
        }
        return seen.size() >= 5;
    }));
    // Status 801 appears on every line. The first two lines are the login (731) and the
    // definitions fetch, both sent before any camera was used, with camera 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"731 0 0 801", "705 0 0 801", "743 2 2 801", "719 1 0 801",
                                              "729 1 3 801"}));
    manager.reset();
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
    // The simulator must exit with 0 when terminated.
    EXPECT_EQ(sim.exitCode(), 0);
}

// A poll that comes before the camera's next frame (the picture's own echo
// values sent back at once, at a frame a hundred seconds) gets the latest
// picture again, never "no new picture": the client shows no camera live
// as offline. Only a camera stalled with --stall is answered "no new
// picture" once it has its one frame.
TEST(HostSimulator, AFastPollGetsThePictureAgainAndOnlyAStalledCameraIsOffline)
{
    QProcess sim;
    // 0.01 fps is one frame every 100 s, so the repeated polls all come before a second frame.
    // Camera 2 is the stalled one.
    const int port = StartHostSimulator(sim, {"--port", "0", "--cameras", "2", "--fps", "0.01", "--size", "32x24",
                                              "--stall", "2"});
    ASSERT_NE(port, 0) << sim.readAllStandardError().toStdString();
    tremoteorvhelper helper("127.0.0.1", port, "admin", "secret", "");
    TnetTcpPort tcp;
    struct Poll {
        ReplyHeader header;
        size_t bytes = 0;
    };
    // Sends a picture request with the echo values in a and b and waits until its callback has
    // run. It returns the header and the payload size.
    auto poll = [&](int32_t camera, int32_t echo1, int32_t echo2) {
        Poll out;
        bool done = false;
        RequestArguments args;
        args.camera = camera;
        args.a = echo1;
        args.b = echo2;
        helper.SendRequest(RequestPicture, args, [&](const ReplyHeader& h, const std::vector<uint8_t>& payload) {
            out.header = h;
            out.bytes = payload.size();
            done = true;
        }, tcp);
        EXPECT_TRUE(orvtest::waitUntil([&] { return done; }));
        return out;
    };
    for (int32_t camera : {1, 2}) {
        SCOPED_TRACE(camera);
        Poll last = poll(camera, 0, 0);
        ASSERT_EQ(last.header.Status(), StatusSuccess);
        EXPECT_EQ(last.header.NoNewPicture(), 0);
        EXPECT_GT(last.bytes, 0u);
        for (int i = 0; i < 3; ++i) {
            // Sending back the last header's echo values asks again for the same frame. Camera 1
            // gets the same picture, same size and NoNewPicture 0. The stalled camera 2 gets
            // NoNewPicture 1 and no payload, yet still reports running.
            const Poll again = poll(camera, last.header.Echo1(), last.header.Echo2());
            ASSERT_EQ(again.header.Status(), StatusSuccess);
            EXPECT_EQ(again.header.Echo1(), last.header.Echo1()); // no new frame yet
            EXPECT_EQ(again.header.Running(), 1);
            if (camera == 1) {
                EXPECT_EQ(again.header.NoNewPicture(), 0) << i;
                EXPECT_EQ(again.bytes, last.bytes) << i;
            } else {
                EXPECT_EQ(again.header.NoNewPicture(), 1) << i;
                EXPECT_EQ(again.bytes, 0u) << i;
            }
        }
    }
    // --stall names a camera the host has.
    QProcess refused;
    // A --stall number above the camera count is refused: the simulator exits with 2 and prints
    // the usage line.
    refused.start(QCoreApplication::applicationDirPath() + "/orvhost-sim", {"--cameras", "2", "--stall", "3"});
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(QString::fromLatin1(refused.readAllStandardError()).contains("--stall N")) << "usage on stderr";

    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
}

// orvhost-sim compares the login in the protocol's code page: the client
// sends a Windows-1252 password byte for byte; one the code page cannot
// hold is refused at the start.
TEST(HostSimulator, AWindows1252PasswordLogsIn)
{
    orvtest::ScratchHome home;
    QProcess sim;
    // The user and password reach the simulator as UTF-8 arguments, and it compares them in
    // Windows-1252.
    const int port = StartHostSimulator(sim, {"--port", "0", "--cameras", "1", "--fps", "0", "--size", "32x24", "--user",
                                              QString::fromUtf8("J\u00fcrgen"), "--password",
                                              QString::fromUtf8("p\u20acssw\u20acrd")});
    ASSERT_NE(port, 0) << sim.readAllStandardError().toStdString();

    ConfigRecord config;
    config.SetHostAddress("127.0.0.1");
    config.SetHostPort(port);
    // The client's config holds Windows-1252 bytes: 0xFC for ü and 0x80 for €.
    config.SetUserName("J\xfcrgen");
    for (const auto& [password, status] : {std::pair<std::string, int32_t>{"p\x80ssw\x80rd", StatusSuccess},
                                           {"p\xe2\x82\xacssw\xe2\x82\xacrd", 802}}) {
        config.SetPassword(password);
        ManagerPtr manager = tremotewebcammanager::Create(home.file("data"), config, Extra1Record{}, nullptr);
        EXPECT_EQ(manager->Login(), status) << password;
    }
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));

    // U+2713 has no Windows-1252 byte, so the simulator refuses the password at start, exits with
    // 2 and mentions the password on stderr.
    const ToolRun refused = RunTool("orvhost-sim", {"--port", "0", "--password", QString::fromUtf8("p\u2713")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("password"), std::string::npos) << refused.err;
}
