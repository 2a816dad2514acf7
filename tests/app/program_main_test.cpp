// The program block: the whole start-up and the message loop, run in the
// test process (whose QApplication stands in for the program's own).
#include "app/dialogs/getpwstring.h"
#include "app/program/program_main.h"
#include "app/program/run_counts.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "support/flat_jpeg.h"
#include "support/test_files.h"
#include "platform/sockets/winsock.h"
#include "main_window_fixture.h"
#include "remote/settings/password_scramble.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <sstream>
#include <sys/socket.h>

using namespace orv;
using orvtest::MainWindowTest;
using orvtest::ScopedEnv;

TEST_F(MainWindowTest, TheProgramRunsUntilItsWindowClosesAndLeavesAScreenshot)
{
    const std::string shot = home.file("shot.png");
    // A host is set, so a start timer that fires first on a loaded machine
    // shows no hint.
    editConfig([](ConfigRecord& c) { c.SetHostAddress("127.0.0.1"); });
    ScopedEnv quit("ORVRC_QUIT_AFTER_MS", "300");
    ScopedEnv file("ORVRC_SCREENSHOT", shot);
    EXPECT_EQ(RunProgram(), 0);
    QImageReader reader(QString::fromStdString(shot));
    EXPECT_EQ(reader.size(), QSize(640, 480));
    EXPECT_FALSE(storedValue("DISKMAN").isEmpty()); // the close wrote the records
    EXPECT_TRUE(FormRegistry::Instance().Forms().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, AnUnattendedRunWritesItsCountsWhereTheSwitchSays)
{
    // The socket layer's system calls and the decodes at each scale, as
    // they stand at the end of the run: one picture at 1/2 and two at 1/8
    // were decoded, and one socket opened and closed, before it (on top of
    // what this process decoded before the test).
    const uint64_t halfBefore = JpegDecodeCount(JpegScale::Half);
    const uint64_t eighthBefore = JpegDecodeCount(JpegScale::Eighth);
    const std::string jpeg = orvtest::FlatGreyJpeg(64, 48);
    JpegDecodeOptions half, eighth;
    half.scale = JpegScale::Half;
    eighth.scale = JpegScale::Eighth;
    ASSERT_FALSE(DecodeJpeg(jpeg, half).isNull());
    ASSERT_FALSE(DecodeJpeg(jpeg, eighth).isNull());
    ASSERT_FALSE(DecodeJpeg(jpeg, eighth).isNull());
    ws::closesocket(ws::socket(AF_INET, SOCK_STREAM, 0));

    const std::string counts = home.file("counts.txt");
    editConfig([](ConfigRecord& c) { c.SetHostAddress("127.0.0.1"); });
    ScopedEnv quit("ORVRC_QUIT_AFTER_MS", "300");
    ScopedEnv file("ORVRC_COUNTS", counts);
    EXPECT_EQ(RunProgram(), 0);
    std::istringstream lines(orvtest::readFile(counts));
    std::string name;
    uint64_t value = 0;
    std::vector<std::pair<std::string, uint64_t>> read;
    while (lines >> name >> value)
        read.emplace_back(name, value);
    const std::vector<std::pair<std::string, uint64_t>> expected = {
        {"syscalls", ws::SystemCallCount()},
        {"decodes-1", JpegDecodeCount(JpegScale::Full)},
        {"decodes-2", halfBefore + 1},
        {"decodes-4", JpegDecodeCount(JpegScale::Quarter)},
        {"decodes-8", eighthBefore + 2},
    };
    EXPECT_EQ(read, expected);
    EXPECT_GE(ws::SystemCallCount(), 2u);
}

TEST_F(MainWindowTest, WithoutAnUnattendedRunTheCountsAreNotWritten)
{
    const std::string counts = home.file("counts.txt");
    ScopedEnv file("ORVRC_COUNTS", counts);
    WriteRunCounts();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(counts)));
}

TEST_F(MainWindowTest, CountsThatCannotBeWrittenAreReportedOnStandardError)
{
    const std::string counts = home.file("no-such-folder/counts.txt");
    ScopedEnv quit("ORVRC_QUIT_AFTER_MS", "300");
    ScopedEnv file("ORVRC_COUNTS", counts);
    testing::internal::CaptureStderr();
    WriteRunCounts();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string head = "orvrc: cannot write the counts to " + counts + ": ";
    EXPECT_EQ(err.substr(0, head.size()), head) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.file("no-such-folder"))));
}

TEST_F(MainWindowTest, AnInitFailureIsShownAndEndsTheProgramWithoutItsLoop)
{
    const std::string notAFolder = home.file("registry-file");
    QFile f(QString::fromStdString(notAFolder));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScopedEnv registry("ORVRC_REGISTRY_DIR", notAFolder);
    EXPECT_EQ(RunProgram(), 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Error reading the system registry -- please write down the next message and contact Quendral");
    EXPECT_EQ(messages[1], "Registry open key failed: \"" + notAFolder + "\" is not a folder");
    EXPECT_TRUE(FormRegistry::Instance().Forms().empty());
}

TEST_F(MainWindowTest, AfterAWrongStartupPasswordTheLoopNeverRuns)
{
    editExtra1([](Extra1Record& r) {
        r.SetUserPasswordRequired(true);
        r.SetScrambledUserPassword(ScramblePassword("letmein"));
    });
    modalAnswer = [](gui::TForm& form) {
        if (auto* prompt = dynamic_cast<Tgetpwstring*>(&form)) {
            prompt->Edit1->SetText("guess");
            return int(gui::mrOk);
        }
        return int(gui::mrCancel);
    };
    ScopedEnv quit("ORVRC_QUIT_AFTER_MS", "20000"); // a loop that ran would last this long
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(messages, (std::vector<std::string>{"Incorrect Password - Program Terminating"}));
    EXPECT_TRUE(storedValue("DISKMAN").isEmpty()); // no close ran
}
