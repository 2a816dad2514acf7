/*
 * Collects end-of-run figures as text: the socket layer's system-call count, then one JPEG decode
 * count for each of four scales. WriteRunCounts writes that text atomically to the file
 * ORVRC_COUNTS names, but only in an unattended run.
 */
#include "app/program/run_counts.h"

#include "app/program/demo_switches.h"
#include "platform/files/atomic_file.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "platform/sockets/winsock.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace orv {

std::string RunCountsText()
{
    std::string text = "syscalls " + std::to_string(ws::SystemCallCount()) + "\n";
    for (JpegScale scale : {JpegScale::Full, JpegScale::Half, JpegScale::Quarter, JpegScale::Eighth})
        text += "decodes-" + std::to_string(int(scale)) + " " + std::to_string(JpegDecodeCount(scale)) + "\n";
    return text;
}

void WriteRunCounts()
{
    const char* file = std::getenv("ORVRC_COUNTS");
    if (!file || !*file || !UnattendedRun())
        return;
    const std::string text = RunCountsText();
    try {
        // A failed write is only reported on stderr, so the program ends normally even without the
        // counts file.
        ReplaceFileAtomically(file, text.data(), text.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvrc: cannot write the counts to %s: %s\n", file, e.what());
    }
}

} // namespace orv
