// The reader of a recording stored on the host, frame by frame: every
// operation is one blocking command (737-742) on the reader's own command
// port, naming the open file by its name (the request carries at most 32
// characters of it). The position lives on the host; GetPosition is the one
// the last reply reported.
//
// Each command waits while every other message runs (a click, a timer). A
// command asked for while another of this reader waits is ignored, as on
// every command port: ReadFrame then gives nothing, the others do nothing.
// The reader must not be freed while Busy(), and must be freed before its
// camera manager.
#pragma once

#include "remote/protocol/command_port.h"
#include "remote/protocol/reply_header.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class tremotewebcammanager;

class tremmjpgfilereader {
public:
    // Keeps copies of the names, makes its port and opens the file at
    // fileIndex; raises RecordingError "File not found" when the host does
    // not open it (an index outside the list names no file).
    tremmjpgfilereader(tremotewebcammanager& manager, std::vector<std::string> fileNames, int fileIndex,
                       int32_t camera);
    tremmjpgfilereader(const tremmjpgfilereader&) = delete;
    tremmjpgfilereader& operator=(const tremmjpgfilereader&) = delete;

    // Request 737; a status other than 801 raises "File not found".
    void Open();
    // Request 738: on 801 the frame's JPEG bytes and its time (header offset
    // 192); otherwise nothing, and frameTime is left as it was.
    std::optional<std::string> ReadFrame(double& frameTime);
    void StepBack();                  // 739
    void Rewind();                    // 740, to the first frame
    void SeekEnd();                   // 741
    void SeekFrame(int32_t frame);    // 742 with argument F
    // The host's current frame (offset 128 of the last reply).
    int32_t GetPosition() const { return port_.LastReply().Position(); }

    // True while one of its commands waits.
    bool Busy() const { return port_.Busy(); }
    // Ends the command that waits at once (its reply is 830 "Aborted": a
    // frame read gives nothing); nothing when none waits.
    void Abort() { port_.Abort(); }
    const std::vector<std::string>& FileNames() const { return fileNames_; }
    int FileIndex() const { return fileIndex_; }
    // The name at the open index ("" outside the list).
    std::string FileName() const;
    int32_t Camera() const { return camera_; }

private:
    ReplyHeader send(int32_t code, int32_t frame = 0);

    std::vector<std::string> fileNames_;
    int fileIndex_;
    int32_t camera_;
    CommandPort port_;
};

} // namespace orv
