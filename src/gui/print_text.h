// Printing plain text: lines in a fixed-pitch font from the top of the page
// down, a new page whenever the next line would not fit, as a printer
// written to like a text file.
#pragma once

#include "gui/print_target.h"

#include <string>
#include <vector>

namespace orv::gui {

// One document of the lines; raises PrintError when the target fails (the
// document is then aborted).
void PrintTextLines(TPrintTarget& target, const std::string& title, const std::vector<std::string>& lines);

} // namespace orv::gui
