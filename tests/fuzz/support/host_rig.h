// A camera manager connected to a loopback peer playing the camera host:
// its data folder holds a camera list of `cameras` cameras (built with the
// client's own record code), the manager has loaded it, and every exchange
// the peer is told to expect answers one request.
#pragma once

#include "fuzz/support/loopback_peer.h"
#include "remote/cameras/webcam_manager.h"

#include <string>
#include <vector>

namespace orvfuzz {

class HostRig {
public:
    explicit HostRig(int cameras = 1);
    ~HostRig();

    // The next connection reads the 152-byte request, then gets the reply
    // in these chunks; reset: the host resets instead of closing.
    void expectReply(std::vector<std::string> chunks, bool reset = false);

    orv::tremotewebcammanager& manager() { return *manager_; }
    orv::tremotewebcam& camera(int number = 1) { return *manager_->GetCamera(number); }
    LoopbackPeer& peer() { return peer_; }
    // Picture replies that reached the change callback.
    int changes = 0;

private:
    LoopbackPeer peer_;
    orv::ManagerPtr manager_;
};

// The client's own camera record of a camera named `name`.
std::string CameraRecordBytes(const std::string& name);

// Runs the event loop until done() holds.
template <class F> void PumpUntil(F done);
void PumpOnce();

template <class F> void PumpUntil(F done)
{
    while (!done())
        PumpOnce();
}

} // namespace orvfuzz
