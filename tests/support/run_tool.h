// Running a real peer of the system (pdftotext, pdfinfo, ffprobe, ...) from
// a test, and telling when one is missing.
#pragma once

#include <string>
#include <vector>

namespace orvtest {

struct ProcessResult {
    int exitCode = -1; // -1 when it could not start, did not end in time or did not end normally
    std::string out, err;
};

// Runs a program to its end (at most timeoutMs), with the input on its stdin.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, const std::string& workingDir = {},
                         int timeoutMs = 60000);

// The program's standard output; "<program failed: reason>" when it cannot
// start, does not end within timeoutMs or ends with a non-zero code (a text
// no real output looks like, so the test's comparison shows why).
std::string runTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 60000);

// Empty when the program can be found on the PATH; otherwise why not.
std::string MissingProgram(const std::string& program);

} // namespace orvtest

// Skips the test when a peer program is missing, except under CI (CI=true),
// where that is a failure.
#define ORV_REQUIRE_PROGRAM(program)                                                                                   \
    do {                                                                                                               \
        const std::string orvMissing_ = orvtest::MissingProgram(program);                                              \
        if (!orvMissing_.empty()) {                                                                                    \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                   \
                FAIL() << orvMissing_;                                                                                 \
            GTEST_SKIP() << orvMissing_;                                                                               \
        }                                                                                                              \
    } while (0)
