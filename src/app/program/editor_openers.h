// Opening, by form class, the forms that no shown command of the main
// window opens, as an unattended run's "open|FORM" step does: the editors
// (camera type, schedule, FTP, alarm and mask) run modally on the main
// window's records or its current camera; the status LED colours form is
// shown; the camera bar opens as its hidden "cambar" button opens it.
#pragma once

#include <string>
#include <vector>

namespace orv {

class Torvmain;

// Opens the form of that class; false when the class is none of them.
bool OpenEditorForm(const std::string& formClass, Torvmain& main);

// The classes OpenEditorForm knows: the editors in start-up order, then
// the LED colours form and the camera bar.
std::vector<std::string> EditorFormClasses();

// The mask editor's folder for the main window's current camera: the
// camera's folder under the data folder (the data folder itself when no
// camera is current); "" when the camera's name is no single folder name
// ("", ".", "..", or with "/").
std::string CurrentCameraFolder(const Torvmain& main);

} // namespace orv
