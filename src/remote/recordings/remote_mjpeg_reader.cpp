/*
 * Drives playback of a recording held on the host. Each method sends one request code through the
 * reader's own CommandPort and waits for its ReplyHeader. The file is named in every request by
 * the entry of fileNames_ at fileIndex_. The constructor opens it first, so later reads, steps and
 * seeks act on that host-side file.
 */
#include "remote/recordings/remote_mjpeg_reader.h"

#include "remote/cameras/webcam_manager.h"
#include "remote/protocol/request_codes.h"
#include "remote/recordings/recording_error.h"

namespace orv {

tremmjpgfilereader::tremmjpgfilereader(tremotewebcammanager& manager, std::vector<std::string> fileNames,
                                       int fileIndex, int32_t camera)
    : fileNames_(std::move(fileNames)), fileIndex_(fileIndex), camera_(camera), port_(manager.Helper())
{
    Open();
}

std::string tremmjpgfilereader::FileName() const
{
    // Checking both ends keeps a negative or too-large index from reading outside fileNames_.
    if (fileIndex_ < 0 || static_cast<size_t>(fileIndex_) >= fileNames_.size())
        return {};
    return fileNames_[static_cast<size_t>(fileIndex_)];
}

ReplyHeader tremmjpgfilereader::send(int32_t code, int32_t frame)
{
    RequestArguments args;
    args.camera = camera_;
    args.f = frame;
    args.text = FileName(); // the request builder keeps 32 characters
    return port_.SendRequestAndWait(code, args);
}

void tremmjpgfilereader::Open()
{
    // Any status but StatusSuccess is reported the same way, as the file not being found.
    if (send(RequestOpenRecording).Status() != StatusSuccess)
        throw RecordingError("File not found");
}

std::optional<std::string> tremmjpgfilereader::ReadFrame(double& frameTime)
{
    const ReplyHeader reply = send(RequestReadFrame);
    if (reply.Status() != StatusSuccess)
        return std::nullopt;
    frameTime = reply.FrameTime();
    const std::vector<uint8_t>& payload = port_.ReplyData();
    return std::string(payload.begin(), payload.end());
}

// These four ignore the reply they wait for; the host's new position is read afterwards through
// GetPosition.
void tremmjpgfilereader::StepBack() { send(RequestStepBack); }
void tremmjpgfilereader::Rewind() { send(RequestRewind); }
void tremmjpgfilereader::SeekEnd() { send(RequestSeekEnd); }
void tremmjpgfilereader::SeekFrame(int32_t frame) { send(RequestSeekFrame, frame); }

} // namespace orv
