#include "remote/cameras/camera_folder.h"

#include "platform/files/join_path.h"

namespace orv {

std::string GetCameraFolder(const CameraDescription& camera)
{
    // Joining (not plain concatenation) keeps a base folder without a trailing
    // separator from running into the camera's name.
    std::string folder = camera.folder.empty() ? JoinPath(camera.baseFolder, camera.name) : camera.folder;
    if (!EndsWithSeparator(folder))
        folder += '/';
    return folder;
}

} // namespace orv
