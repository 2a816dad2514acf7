/*
 * Plays sound files by starting an external player program as a detached child, and each player
 * keeps at most one running because Play stops the last one first. Failures are raised as
 * SoundError with a text for the user. One shared player serves the program.
 */
#include "gui/sound_player.h"

#include "gui/canvas.h"
#include "platform/files/path_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace orv::gui {

SoundPlayer::SoundPlayer(std::string program) : program_(std::move(program)) {}

SoundPlayer::~SoundPlayer() { Stop(); }

void SoundPlayer::Stop()
{
    if (playing_ && playing_->state() != QProcess::NotRunning) {
        playing_->kill(); // deletes itself when it has finished
        playing_->waitForFinished(1000); // a killed player ends at once
    }
    // Dropped even when the process had already ended, so the next Play starts fresh.
    playing_.clear();
}

void SoundPlayer::Play(const std::string& file)
{
    const QString path = PathToQString(file);
    const std::string cannot = "Cannot play \"" + file + "\": ";
    if (file.empty() || !QFileInfo(path).isFile())
        throw SoundError(cannot + "the file does not exist");
    const QString player = QStandardPaths::findExecutable(ToQString(program_));
    // The program is looked up on PATH first, then taken as a path to an executable.
    if (player.isEmpty() && !QFileInfo(ToQString(program_)).isExecutable())
        throw SoundError(cannot + "no sound player (" + program_ + " of alsa-utils) is installed");
    Stop();
    // Parented to the application and deleted once finished, so no owner must free it.
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // "--" ends the options, so a file named "-x" is a file.
    process->start(player.isEmpty() ? ToQString(program_) : player, {QStringLiteral("-q"), QStringLiteral("--"), path});
    if (!process->waitForStarted()) {
        const std::string reason = process->errorString().toStdString();
        // Deleted here because a process that never started emits no finished signal.
        delete process;
        throw SoundError(cannot + reason);
    }
    playing_ = process;
}

SoundPlayer& DefaultSoundPlayer()
{
    static SoundPlayer player;
    return player;
}

} // namespace orv::gui
