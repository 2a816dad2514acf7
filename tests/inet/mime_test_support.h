// Helpers of the MIME tests: scratch folders, files, running the real peers
// (coreutils, Python, sharutils, mpack), and codecs over memory.
#pragma once

#include "inet/mime/codec_memory_stream.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mimetest {

using orvtest::readFile;
using orvtest::writeFile;

// A folder removed at the end of the test, with its files by name.
class Scratch : public orvtest::ScratchFolder {
public:
    void write(const std::string& name, const std::string& bytes) const { writeFile(file(name), bytes); }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    std::vector<std::string> names() const; // the files in it, sorted
};

using orvtest::ProcessResult;
using orvtest::RunProgram;
// Debian's Python with a script; the script's arguments follow it.
ProcessResult Python(const std::string& script, const std::vector<std::string>& args = {},
                     const std::string& input = {});

// Reproducible bytes: random, or text with LF line ends.
std::string RandomBytes(size_t n, uint32_t seed);
std::string RandomText(size_t n, uint32_t seed, int highEvery = 0); // a byte above 127 every highEvery bytes
std::string Utf8Text(size_t n, uint32_t seed); // lines of Cyrillic and Latin words

// A codec run over memory: the input bytes (in text mode when asked), a
// growable output, the code.
struct CodecRun {
    int code = 0;
    std::string out;
};
using Codec = std::function<int(orv::mime::CodecStream& in, orv::mime::CodecStream& out)>;
CodecRun RunCodec(const Codec& codec, const std::string& input, bool textInput = false);

std::string Crlf(std::string lfText);     // LF line ends as CR LF
std::string Lf(std::string crlfText);     // CR LF line ends as LF

} // namespace mimetest
