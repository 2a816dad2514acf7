// orvmime: the MIME engine from the command line, for checking its messages
// against other mail tools.
//
//   orvmime compose OUT FILE...   a whole message (headers, the empty line,
//                                 body) with one part per file, typed by the
//                                 file's extension
//   orvmime parse IN DIR          each part's decoded data to DIR, and a
//                                 line per part: index, type, encoding, size,
//                                 file name (else name), tab-separated
//
// A part is written under its file name (else its name) when that is a plain
// base name: no folder part, not "." or "..", no control character, no
// file of that name in DIR yet, not the "i.bin" of another part, and not
// longer than the file system takes.
// Otherwise part i is written as DIR/i.bin.
//
// Exit status: 0, 1 when the engine fails (its code and text on stderr), 2 for
// a usage error.
#include "inet/mime_engine.h"
#include "platform/files/unique_fd.h"
#include "platform/files/write_all.h"
#include "tool_options.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orv::MimeEngine;

const char kUsage[] = "usage: orvmime compose OUT FILE...\n"
                      "       orvmime parse IN DIR\n";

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

// The name of part `index` when it has no usable name of its own.
std::string numberedName(int index) { return std::to_string(index) + ".bin"; }

// A name from the message that may become a file in DIR: a plain base name,
// and not a name a numbered part of this message may need.
bool usableName(const std::string& name, int count)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    for (int i = 0; i < count; ++i)
        if (name == numberedName(i))
            return false;
    return true;
}

// Writes a new file of that name; false, with errno, when it exists already
// (EEXIST), is longer than the file system takes (ENAMETOOLONG) or cannot be
// written (nothing is left of it then).
bool writeNewFile(const std::string& path, const std::string& bytes)
{
    orv::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid())
        return false;
    if (orv::WriteAll(fd.get(), bytes) && ::close(fd.release()) == 0)
        return true;
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return false;
}

// Part i's data in DIR: under its own name where that is usable, free and
// not too long for the file system, else as i.bin.
bool writePart(const std::string& dir, int index, int count, const std::string& name, const std::string& bytes)
{
    if (usableName(name, count)) {
        const std::string path = dir + "/" + name;
        if (writeNewFile(path, bytes))
            return true;
        if (errno != EEXIST && errno != ENAMETOOLONG) {
            std::cerr << "orvmime: cannot write " << path << ": " << std::strerror(errno) << "\n";
            return false;
        }
    }
    return writeFile(dir + "/" + numberedName(index), bytes);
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
        const std::string name = nameOf(e, i);
        if (!writePart(dir, i, count, name, bytes))
            return 1;
        std::cout << i << '\t' << orv::PropText(e.GetProp(MimeEngine::kPartContentType, i)) << '\t'
                  << orv::PropInt(e.GetProp(MimeEngine::kPartEncoding, i)) << '\t' << bytes.size() << '\t'
                  << name << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const orvtools::ToolOptions tool("orvmime", kUsage);
    const std::vector<std::string> words = tool.Operands(argc, argv);
    const std::string command = words.empty() ? "" : words[0];
    if (command != "compose" && command != "parse")
        tool.Fail(command.empty() ? "give compose or parse" : "unknown command " + command);
    if (command == "compose" && words.size() < 3)
        tool.Fail("give OUT and at least one FILE");
    if (command == "parse" && words.size() != 3)
        tool.Fail("give IN and DIR");

    QCoreApplication app(argc, argv);
    MimeEngine::GlobalInit();
    auto engine = MimeEngine::Create(nullptr, {});
    if (!engine) {
        std::cerr << "orvmime: cannot create the MIME engine\n";
        return 1;
    }
    if (command == "compose") {
        std::vector<char*> files;
        for (size_t i = 2; i < words.size(); ++i)
            files.push_back(const_cast<char*>(words[i].c_str()));
        return compose(*engine, words[1], files.data(), static_cast<int>(files.size()));
    }
    return parse(*engine, words[1], words[2]);
}
