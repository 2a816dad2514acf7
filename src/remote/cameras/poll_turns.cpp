#include "remote/cameras/poll_turns.h"

#include "remote/cameras/remote_webcam.h"

#include <algorithm>

namespace orv {

size_t PollTurns::LimitFor(uint64_t openFiles)
{
    return static_cast<size_t>(std::clamp<uint64_t>(openFiles / 4, 1, kMostInFlight));
}

bool PollTurns::IsWaiting(const tremotewebcam& camera) const
{
    return std::find(line_.begin(), line_.end(), &camera) != line_.end();
}

bool PollTurns::Take(tremotewebcam& camera)
{
    if (closed_)
        return false;
    // Nobody overtakes the line: a free place goes to the first in it.
    if (inFlight_ < limit_ && line_.empty()) {
        ++inFlight_;
        return true;
    }
    if (!IsWaiting(camera))
        line_.push_back(&camera);
    return false;
}

void PollTurns::End()
{
    if (inFlight_ > 0)
        --inFlight_;
    serve();
}

void PollTurns::Leave(const tremotewebcam& camera)
{
    const auto it = std::find(line_.begin(), line_.end(), &camera);
    if (it != line_.end())
        line_.erase(it);
}

void PollTurns::Close()
{
    closed_ = true;
    line_.clear();
}

void PollTurns::serve()
{
    // A camera started here that ends a turn at once is served by this loop,
    // not by a nested one.
    if (serving_)
        return;
    serving_ = true;
    struct Done {
        bool& serving;
        ~Done() { serving = false; }
    } done{serving_};
    while (!closed_ && inFlight_ < limit_ && !line_.empty()) {
        tremotewebcam* camera = line_.front();
        line_.pop_front();
        ++inFlight_;
        if (!camera->StartPollTurn())
            --inFlight_;
    }
}

} // namespace orv
