// The steps file of an unattended run (ORVRC_STEPS=FILE): one step a line,
// its fields separated by "|":
//   click|FORM|CONTROL            text|FORM|CONTROL|VALUE
//   check|FORM|CONTROL|0 or 1     pick|FORM|CONTROL|N (0-based)
//   key|FORM|CONTROL|KEY          drag|FORM|CONTROL|X1,Y1,X2,Y2
//   file|PATH                     open|FORM
// FORM is a form's class name; CONTROL an object name, a caption or the
// caption of an edit's label; KEY as Qt spells it ("F4", "Ctrl+E", "Up").
// A text's value is the rest of the line, "|" included. Blank lines are
// skipped.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct Step {
    enum class Kind { Click, Text, Check, Pick, File, Key, Drag, Open };
    Kind kind = Kind::Click;
    int line = 0; // in the file, from 1
    std::string form, control;
    std::string value;             // text, key, the file's path
    int number = 0;                // check's 0/1, pick's index
    std::array<int, 4> points{};   // drag: x1, y1, x2, y2
    std::string source;            // the line as written
};

// The steps of a file's text; each line that is no step adds
// "line N: <why>" to errors and is left out.
std::vector<Step> ParseSteps(std::string_view text, std::vector<std::string>& errors);

} // namespace orv
