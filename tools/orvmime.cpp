// orvmime: the MIME engine from the command line, for checking its messages
// against other mail tools.
//
//   orvmime compose OUT FILE...   a whole message (headers, the empty line,
//                                 body) with one part per file, typed by the
//                                 file's extension
//   orvmime parse IN DIR          part i's decoded data to DIR/i.bin, and a
//                                 line per part: index, type, encoding, size,
//                                 file name (else name), tab-separated; no
//                                 name from the message becomes a file name
//
// Exit status: 0, 1 when the engine fails (its code and text on stderr), 2 for
// a usage error.
#include "inet/mime_engine.h"

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using orv::MimeEngine;

const char kUsage[] = "usage: orvmime compose OUT FILE...\n"
                      "       orvmime parse IN DIR\n";

int usage()
{
    std::cerr << kUsage;
    return 2;
}

// Runs a set; on failure reports the engine's code and text.
bool check(MimeEngine& e, int code, const std::string& what)
{
    if (code == 0)
        return true;
    const char* text = e.GetLastError();
    std::cerr << "orvmime: " << what << ": " << code << ": " << (text ? text : "") << "\n";
    return false;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::cerr << "orvmime: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

int compose(MimeEngine& e, const std::string& out, char** files, int count)
{
    if (!check(e, e.SetProp(MimeEngine::kPartCount, 0, int64_t{count}), "parts"))
        return 1;
    for (int i = 0; i < count; ++i)
        if (!check(e, e.SetProp(MimeEngine::kPartFile, i, std::string(files[i])), files[i]))
            return 1;
    if (!check(e, e.SetProp(MimeEngine::kAction, 0, int64_t{4}), "compose"))
        return 1;
    std::string message = orv::PropText(e.GetProp(MimeEngine::kMessageHeaders, 0));
    // One part's headers end in a line end; the multipart type line does not.
    message += message.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
    message += orv::PropText(e.GetProp(MimeEngine::kMessage, 0));
    return writeFile(out, message) ? 0 : 1;
}

// The part's file name, else its name.
std::string nameOf(MimeEngine& e, int i)
{
    const std::string filename = orv::PropText(e.GetProp(MimeEngine::kPartFilename, i));
    return filename.empty() ? orv::PropText(e.GetProp(MimeEngine::kPartName, i)) : filename;
}

int parse(MimeEngine& e, const std::string& in, const std::string& dir)
{
    if (!check(e, e.SetProp(MimeEngine::kMessage, 0, in), "message")
        || !check(e, e.SetProp(MimeEngine::kAction, 0, int64_t{1}), in))
        return 1;
    const int count = static_cast<int>(orv::PropInt(e.GetProp(MimeEngine::kPartCount, 0)));
    for (int i = 0; i < count; ++i) {
        const orv::PropValue data = e.GetProp(MimeEngine::kPartData, i);
        // A getter's failure is parked: the next set that succeeds returns it.
        const orv::PropValue boundary = e.GetProp(MimeEngine::kBoundary, 0);
        if (!check(e, e.SetProp(MimeEngine::kBoundary, 0, boundary), "part " + std::to_string(i)))
            return 1;
        const std::string& bytes = std::get<std::string>(data);
        if (!writeFile(dir + "/" + std::to_string(i) + ".bin", bytes))
            return 1;
        std::cout << i << '\t' << orv::PropText(e.GetProp(MimeEngine::kPartContentType, i)) << '\t'
                  << orv::PropInt(e.GetProp(MimeEngine::kPartEncoding, i)) << '\t' << bytes.size() << '\t'
                  << nameOf(e, i) << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    MimeEngine::GlobalInit();
    auto engine = MimeEngine::Create(nullptr, {});
    if (!engine) {
        std::cerr << "orvmime: cannot create the MIME engine\n";
        return 1;
    }
    if (command == "compose" && argc >= 4)
        return compose(*engine, argv[2], argv + 3, argc - 3);
    if (command == "parse" && argc == 4)
        return parse(*engine, argv[2], argv[3]);
    return usage();
}
