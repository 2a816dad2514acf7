// The turns of one manager's cameras at picture requests. Every request is a
// connection of its own, so the number in flight at once is bounded: a
// camera whose timer fires while all places are taken waits in line, and the
// line is served in the order the cameras joined it, one camera as each
// request ends. Most of the process's open files stay free for its other
// needs (commands, settings, logs, icons, the window system's own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace orv {

class tremotewebcam;

class PollTurns {
public:
    // The most picture requests in flight at once, whatever the files allow.
    static constexpr size_t kMostInFlight = 32;
    // The bound for a process that may open `openFiles` files: a quarter of
    // them, at least 1 and at most kMostInFlight.
    static size_t LimitFor(uint64_t openFiles);

    explicit PollTurns(size_t limit) : limit_(limit == 0 ? 1 : limit) {}
    PollTurns(const PollTurns&) = delete;
    PollTurns& operator=(const PollTurns&) = delete;

    size_t Limit() const { return limit_; }
    size_t InFlight() const { return inFlight_; }
    size_t Waiting() const { return line_.size(); }
    bool IsWaiting(const tremotewebcam& camera) const;

    // True when the camera may send its request now: it then counts as in
    // flight until End. Otherwise it joins the end of the line, and its
    // StartPollTurn is called when its turn comes.
    bool Take(tremotewebcam& camera);
    // A request that counted as in flight has ended (or never started): the
    // cameras first in line get the places that are free.
    void End();
    // The camera leaves the line (it was switched off or goes away);
    // nothing when it does not wait.
    void Leave(const tremotewebcam& camera);
    // Empties the line for good: the manager goes, nobody is started again.
    void Close();

private:
    void serve();

    size_t limit_;
    size_t inFlight_ = 0;
    std::deque<tremotewebcam*> line_;
    bool serving_ = false;
    bool closed_ = false;
};

} // namespace orv
