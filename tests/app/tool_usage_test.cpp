// Every tool of build/bin answers --help with its usage on standard output
// (exit 0), and an unknown option or a missing argument with its usage on
// standard error (exit 2), without acting on any of it.
#include "support/run_tool.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using orvtest::ProcessResult;

namespace {

struct ToolCase {
    const char* tool;
    std::vector<std::string> helpLater;  // --help after other words
    std::vector<std::string> missing;    // a required argument left out
};

const ToolCase kTools[] = {
    {"orvhost-sim", {"--port", "0", "--help"}, {"--port"}},
    {"orvrc-settings", {"set", "port=1", "--help"}, {"set"}},
    {"orvrc-export", {"avi", "in.mjpg", "--help"}, {"avi", "in.mjpg"}},
    {"orvrc-camtype", {"save", "out", "--help"}, {"save"}},
    {"orvrc-gallery", {"out", "--help"}, {}},
    {"orvftp", {"127.0.0.1", "21", "list", "--help"}, {"127.0.0.1", "21"}},
    {"orvtcp-echo", {"--port", "0", "--help"}, {"--address"}},
    {"orvmime", {"parse", "in.eml", "--help"}, {"parse", "in.eml"}},
};

} // namespace

TEST(ToolUsage, HelpGoesToStandardOutputAndMistakesToStandardErrorBeforeAnythingIsDone)
{
    orvtest::ScratchHome home; // the settings tools' store, should one act
    orvtest::ScratchFolder cwd;
    for (const ToolCase& t : kTools) {
        SCOPED_TRACE(t.tool);
        const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/" + t.tool;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, t.helpLater}) {
            const ProcessResult help = orvtest::RunProgram(program, args, {}, cwd.path());
            EXPECT_EQ(help.exitCode, 0) << args.size() << help.err;
            EXPECT_EQ(help.out.rfind("usage:", 0), 0u) << help.out;
            EXPECT_EQ(help.err, "");
        }
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--no-such-option"}, t.missing}) {
            const ProcessResult wrong = orvtest::RunProgram(program, args, {}, cwd.path());
            EXPECT_EQ(wrong.exitCode, 2) << args.size() << wrong.err;
            EXPECT_EQ(wrong.out, "");
            EXPECT_NE(wrong.err.find("usage:"), std::string::npos) << wrong.err;
        }
    }
    // Nothing was made where they ran (a folder named "--help", say).
    EXPECT_TRUE(QDir(QString::fromStdString(cwd.path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
