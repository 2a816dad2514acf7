// The commands of orvrc-export, one per kind of output: each runs a local
// recording through the program's own export with its dialogs answered by
// the command line. A command joins with one entry in the table of
// orvrc_export.cpp.
#pragma once

namespace orvexport {

struct ExportCommand {
    const char* name;  // the word after "orvrc-export"
    const char* usage; // its usage lines
    // Runs with argv[first...] the command's own arguments; the exit status.
    int (*run)(int argc, char** argv, int first);
};

// orvrc-export avi [--codec raw|mjpeg] [--fps N] IN.mjpg OUT.avi
int RunAviExport(int argc, char** argv, int first);
extern const char kAviUsage[];

// orvrc-export print [--rows R] [--columns C] IN.mjpg DIR
int RunPrintExport(int argc, char** argv, int first);
extern const char kPrintUsage[];

} // namespace orvexport
