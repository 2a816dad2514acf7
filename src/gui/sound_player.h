// The sound player behind the sound service: a WAV file is handed to ALSA's
// "aplay" (alsa-utils) as one argument of its argument list, never through
// a shell. A new file stops the one still playing.
#pragma once

#include <QPointer>
#include <QProcess>
#include <stdexcept>
#include <string>

namespace orv::gui {

// A file that cannot be played; what() is the text for the user.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundPlayer {
public:
    // `program` is the player's path or a name found on the PATH.
    explicit SoundPlayer(std::string program = "aplay");
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Stops what plays and starts the file; the player runs on its own. Raises
    // SoundError when the file is missing or the player cannot be started.
    void Play(const std::string& file);
    void Stop();

private:
    std::string program_;
    QPointer<QProcess> playing_;
};

// The player of the default sound service (aplay), made on first use.
SoundPlayer& DefaultSoundPlayer();

} // namespace orv::gui
