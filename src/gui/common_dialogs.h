// The real common dialogs behind the default services (services.h): Qt's
// file, folder and colour dialogs, and a font dialog of our own that also
// picks the colour, as the forms expect of a font dialog. Each runs as a
// nested wait.
#pragma once

#include "gui/services.h"

namespace orv::gui {

bool RealOpenFileDialog(const FileDialogRequest& request, std::string& fileName);
bool RealSaveFileDialog(const FileDialogRequest& request, std::string& fileName);
bool RealFolderDialog(const std::string& title, std::string& folder);
bool RealFontDialog(TFont& font);
bool RealColorDialog(TColor& color);

} // namespace orv::gui
