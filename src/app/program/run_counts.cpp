#include "app/program/run_counts.h"

#include "app/program/demo_switches.h"
#include "platform/jpeg/jpeg_decode_count.h"
#include "platform/sockets/winsock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    std::FILE* out = std::fopen(file, "w");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const int err = errno;
    if (out && std::fclose(out) != 0 && written) {
        std::fprintf(stderr, "orvrc: cannot write the counts to %s: %s\n", file, std::strerror(errno));
        return;
    }
    if (!written)
        std::fprintf(stderr, "orvrc: cannot write the counts to %s: %s\n", file, std::strerror(err));
}

} // namespace orv
