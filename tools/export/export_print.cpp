// orvrc-export print: a local recording through the picture printer, as the
// player prints its frames: each frame goes into the next cell of a page of
// rows x columns (the printer's own path at the screen's colour depth), each
// page is a PDF file in DIR ("print-0001.pdf", ... the first free names, as
// an unattended run names them), and the last page is sent even when it is
// not full.
#include "app/acprinter.h"
#include "app/avi_export.h"
#include "export/export_commands.h"
#include "export/recording_frames.h"
#include "gui/print_target.h"
#include "gui/services.h"
#include "tool_options.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace orvexport {

const char kPrintUsage[] = "       orvrc-export print [--rows R] [--columns C] IN.mjpg DIR\n"
                           "         (defaults: 1 x 1; rows and columns 0..6; one PDF file per page)\n";

int RunPrintExport(int argc, char** argv, int first)
{
    const orvtools::ToolOptions tool("orvrc-export", std::string("usage:\n") + kPrintUsage);
    int rows = 1, columns = 1;
    const std::vector<std::string> operands =
        tool.ParseWithOperands(argc, argv, first, [&](const std::string& name, const std::string& value) {
            if (name == "--rows")
                rows = tool.ParseInt(value, "rows", 0, 6);
            else if (name == "--columns")
                columns = tool.ParseInt(value, "columns", 0, 6);
            else
                return false;
            return true;
        });
    if (operands.size() != 2)
        tool.Fail("give IN.mjpg and DIR");

    RecordingFrames recording(operands[0]);
    // The pages' files are named in DIR without asking, as in an unattended run.
    setenv("ORVRC_PRINT_DIR", operands[1].c_str(), 1);
    orv::tacprinter printer(std::make_unique<orv::gui::PdfFilePrintTarget>(orv::gui::ChoosePrintFile));
    printer.SetRows(rows);
    printer.SetColumns(columns);
    const int depth = orv::gui::Services().colorDepth();
    int32_t printed = 0;
    std::string jpeg;
    while (const std::optional<QImage> frame = recording.Next(&jpeg)) {
        printer.PrintPicture(*frame, jpeg, depth, "");
        ++printed;
    }
    if (printed == 0)
        throw std::runtime_error(orv::NoFramesText(operands[0]));
    printer.EndPage();
    std::cout << printed << "\n";
    return 0;
}

} // namespace orvexport
