// The driver of a fuzz target in the test build: runs every input given (a
// file, or every file of a folder) through LLVMFuzzerTestOneInput once, in a
// private temporary folder. A crash is a sanitizer report and a failed test;
// the input's name is printed before it runs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::directory_iterator(p))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else {
            inputs.push_back(p);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs (a target needs a seed corpus)\n");
        return 1;
    }

    std::string tmp = (fs::temp_directory_path() / "fuzz-replay-XXXXXX").string();
    if (!::mkdtemp(tmp.data())) {
        std::perror("replay: mkdtemp");
        return 1;
    }
    ::setenv("TMPDIR", tmp.c_str(), 1);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay %s (%zu bytes)\n", p.c_str(), bytes.size());
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::error_code ignored;
    fs::remove_all(tmp, ignored);
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
