// One camera slot of the simulated host: what its camera record says and the
// state its picture replies report.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvfake {

// One user-defined ("extra") function of a camera record.
struct FakeFunction {
    bool enabled = false;
    std::string name; // the button's caption
    std::string hint;
    bool browse = false;
    std::string url;
};

struct FakeCamera {
    // Record fields. An empty name marks an unused slot: it is listed in the
    // camera list but gets no camera number.
    std::string name;
    std::string address = "127.0.0.1";
    std::string picturePage = "image.jpg";
    std::string homePage = "index.html";
    std::string configPage = "config.html";
    std::string statusText;
    uint8_t frameStyle = 0;   // record byte 3336
    std::string typeName;     // 4882
    int32_t typeField = 0;    // 7252
    uint8_t motionMask = 0;   // 7269
    std::array<FakeFunction, 16> functions; // function n at 7270 + (n-1)*770
    uint8_t playerByte = 0;   // 19624

    // State reported in picture replies and changed by commands.
    bool running = true;
    uint8_t control = 1;
    uint8_t event = 0;
    bool patrol = false;
    uint8_t monitorMode = 255;
    // Pan/tilt/zoom and preset commands answer 810 "Not supported" when false.
    bool ptz = true;
    // A stalled camera takes no new frame after its first (it runs, but
    // its picture stands still).
    bool stalled = false;
};

// A named camera with the defaults above.
inline FakeCamera NamedCamera(std::string name)
{
    FakeCamera camera;
    camera.name = std::move(name);
    return camera;
}

} // namespace orvfake
