// The folder that holds one camera's files.
#pragma once

#include <string>

namespace orv {

// The parts of a camera description that name its folder.
struct CameraDescription {
    std::string folder;     // the camera's own folder; empty = derived
    std::string baseFolder; // the folder under which derived folders lie
    std::string name;       // the camera's name, the derived folder's name
};

// The description's own folder when set, else its base folder joined with its
// name; always ends with a separator.
std::string GetCameraFolder(const CameraDescription& camera);

} // namespace orv
