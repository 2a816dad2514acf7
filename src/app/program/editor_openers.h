// Opening, by form class, the editors that no command of the main window
// opens (the camera-type, schedule, FTP, alarm and mask editors), as an
// unattended run's "open|FORM" step does: each runs modally on the main
// window's records or its current camera.
#pragma once

#include <string>
#include <vector>

namespace orv {

class Torvmain;

// Runs the editor of that class; false when the class is none of them.
bool OpenEditorForm(const std::string& formClass, Torvmain& main);

// The classes OpenEditorForm knows, in start-up order.
std::vector<std::string> EditorFormClasses();

// The mask editor's folder for the main window's current camera: the
// camera's folder under the data folder (the data folder itself when no
// camera is current); "" when the camera's name is no single folder name
// ("", ".", "..", or with "/").
std::string CurrentCameraFolder(const Torvmain& main);

} // namespace orv
