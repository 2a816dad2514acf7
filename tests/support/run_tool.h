// Running a real peer of the system (pdftotext, pdfinfo, ffprobe, ...) from
// a test.
#pragma once

#include <string>
#include <vector>

namespace orvtest {

// The program's standard output; "<program failed: reason>" when it cannot
// start, does not end within timeoutMs or ends with a non-zero code (a text
// no real output looks like, so the test's comparison shows why).
std::string runTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 60000);

} // namespace orvtest
