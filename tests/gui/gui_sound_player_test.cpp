// The default sound player: the file reaches the player program as one
// argument (no shell sees it), a new file stops the one still playing, and
// a missing file or player is a clear error. A small script stands in for
// aplay, recording its arguments and its process id.
#include "gui/sound_player.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using orv::gui::SoundError;
using orv::gui::SoundPlayer;

namespace {

struct SoundPlayerTest : ::testing::Test {
    orvtest::ScratchFolder folder;
    std::string player = folder.file("player.sh");
    void SetUp() override
    {
        // Writes its arguments, one a line, then its pid, and plays for a while.
        const std::string script = "#!/bin/sh\n"
                                   "dir=\"$(dirname \"$0\")\"\n"
                                   "printf '%s\\n' \"$@\" > \"$dir/writing-$$\" && mv \"$dir/writing-$$\" \"$dir/played-$$\"\n"
                                   "exec sleep 30\n";
        ASSERT_TRUE(orvtest::writeFile(player, script));
        QFile::setPermissions(QString::fromStdString(player), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The argument lists recorded so far, by pid.
    std::map<qint64, std::string> played() const
    {
        std::map<qint64, std::string> runs;
        for (const QFileInfo& f : QDir(QString::fromStdString(folder.path())).entryInfoList({"played-*"}))
            runs[f.fileName().mid(7).toLongLong()] = orvtest::readFile(f.filePath().toStdString());
        return runs;
    }
};

// Running, and not a zombie waiting to be reaped.
bool Alive(qint64 pid)
{
    QFile file(QString("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !file.readAll().contains("State:\tZ");
}

} // namespace

TEST_F(SoundPlayerTest, TheFileIsOneArgumentAndANewFileStopsTheOldOne)
{
    const std::string odd = folder.file("a b'$(touch x)\".wav");
    ASSERT_TRUE(orvtest::writeFile(odd, "RIFF"));
    SoundPlayer sounds(player);
    sounds.Play(odd);
    ASSERT_TRUE(orvtest::waitUntil([&] { return played().size() == 1; }));
    const auto [firstPid, args] = *played().begin();
    EXPECT_EQ(args, "-q\n--\n" + odd + "\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.file("x")))); // no shell ran it
    EXPECT_TRUE(Alive(firstPid));

    sounds.Play(odd);
    ASSERT_TRUE(orvtest::waitUntil([&] { return played().size() == 2; }));
    EXPECT_TRUE(orvtest::waitUntil([&] { return !Alive(firstPid); })) << "the first player still plays";
    sounds.Stop();
    for (const auto& [pid, ignored] : played())
        EXPECT_TRUE(orvtest::waitUntil([pid = pid] { return !Alive(pid); })) << pid;
}

// A file picked through the file dialog with letters beyond ASCII in its
// name is played, its name reaching the player as it is on the disk.
TEST_F(SoundPlayerTest, AFileNamedBeyondAsciiIsPlayed)
{
    const std::string named = folder.file("Gl\xc3\xb6" "ckchen \xe2\x99\xaa.wav"); // UTF-8, as the dialog gives it
    ASSERT_TRUE(orvtest::writeFile(named, "RIFF"));
    SoundPlayer sounds(player);
    sounds.Play(named);
    ASSERT_TRUE(orvtest::waitUntil([&] { return played().size() == 1; }));
    EXPECT_EQ(played().begin()->second, "-q\n--\n" + named + "\n");
    sounds.Stop();
}

TEST_F(SoundPlayerTest, AMissingFileOrPlayerIsAClearError)
{
    SoundPlayer sounds(player);
    try {
        sounds.Play(folder.file("none.wav"));
        ADD_FAILURE() << "played";
    } catch (const SoundError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot play \"" + folder.file("none.wav") + "\": the file does not exist");
    }
    EXPECT_THROW(sounds.Play(""), SoundError);

    ASSERT_TRUE(orvtest::writeFile(folder.file("a.wav"), "RIFF"));
    SoundPlayer missing("orvrc-no-such-player");
    try {
        missing.Play(folder.file("a.wav"));
        ADD_FAILURE() << "played";
    } catch (const SoundError& e) {
        EXPECT_NE(std::string(e.what()).find("alsa-utils"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(played().empty());
}
