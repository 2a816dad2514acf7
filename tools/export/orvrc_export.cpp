// orvrc-export: the program's exports from the command line, for checks from
// outside (scripts, other tools): a local MJPEG recording goes through the
// same code as in the player, the dialogs answered by the arguments.
//
//   orvrc-export avi [--codec raw|mjpeg] [--fps N] IN.mjpg OUT.avi
//   orvrc-export print [--rows R] [--columns C] IN.mjpg DIR
//
// Exit status: 0 with the number of frames written (or printed) on stdout;
// 1 with the error text on stderr ("no frames in IN.mjpg" for a recording
// without a picture; no file is written then); 2 for a usage error. Runs
// offscreen unless QT_QPA_PLATFORM says otherwise; no window is shown.
#include "export/export_commands.h"
#include "tool_options.h"

#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

using orvexport::ExportCommand;

const ExportCommand kCommands[] = {
    {"avi", orvexport::kAviUsage, orvexport::RunAviExport},
    {"print", orvexport::kPrintUsage, orvexport::RunPrintExport},
};

std::string Usage()
{
    std::string usage = "usage:\n";
    for (const ExportCommand& c : kCommands)
        usage += c.usage;
    return usage;
}

} // namespace

int main(int argc, char** argv)
{
    const orvtools::ToolOptions tool("orvrc-export", Usage());
    if (argc < 2)
        tool.Fail("give a command");
    const std::string word = argv[1];
    if (orvtools::ToolOptions::IsHelp(word))
        tool.Help();
    for (const ExportCommand& command : kCommands) {
        if (word != command.name)
            continue;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        try {
            return command.run(argc, argv, 2);
        } catch (const std::exception& e) {
            std::cerr << "orvrc-export: " << e.what() << "\n";
            return 1;
        }
    }
    tool.Fail((orvtools::ToolOptions::IsOption(word) ? "unknown option " : "unknown command ") + word);
}
