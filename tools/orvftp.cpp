// orvftp: runs one action of the FTP client component against a server, for
// people and scripts checking the component by hand.
//
//   orvftp [--passive] [--user U --password P] HOST PORT ACTION ARGS
//
// Actions: list [REMOTE], nlst [REMOTE], get REMOTE LOCAL [--rest N],
// put LOCAL REMOTE [--rest N], append LOCAL REMOTE, stou LOCAL,
// delete REMOTE, rename FROM TO, mkdir DIR, rmdir DIR, cd DIR,
// command LINE. Transfers are binary (TYPE I).
//
// Every listing entry goes to standard output as one line "IsDir<TAB>
// FileSize<TAB>FileTime<TAB>FileName"; the protocol trail (">" sent, "<"
// received, "*" status) and error events ("!") go to standard error. The
// exit status is 0, or 1 after the failure's text ("code: text").
#include "inet/ftp/tnet_ftp.h"

#include <QCoreApplication>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace orv;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: orvftp [--passive] [--user U --password P] HOST PORT ACTION ARGS\n"
                 "actions: list [REMOTE] | nlst [REMOTE] | get REMOTE LOCAL [--rest N] |\n"
                 "         put LOCAL REMOTE [--rest N] | append LOCAL REMOTE | stou LOCAL |\n"
                 "         delete REMOTE | rename FROM TO | mkdir DIR | rmdir DIR | cd DIR | command LINE\n");
    return 2;
}

// A whole decimal number in [low, high]; false for anything else.
bool parseNumber(const std::string& text, long long low, long long high, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

struct Request {
    TnetftpActions action = ftpIdle;
    std::string remote, local, alt, line, path;
    bool command = false, cd = false;
};

// Fills the request from the action's words; false when they do not fit.
bool parseAction(const std::string& name, const std::vector<std::string>& a, Request& r)
{
    auto count = [&](size_t lo, size_t hi) { return a.size() >= lo && a.size() <= hi; };
    if (name == "list" || name == "nlst") {
        r.action = name == "list" ? ftpListDirectoryLong : ftpListDirectory;
        r.remote = a.empty() ? "" : a[0];
        return count(0, 1);
    }
    if (name == "get") {
        r.action = ftpDownload;
        if (!count(2, 2))
            return false;
        r.remote = a[0];
        r.local = a[1];
        return true;
    }
    if (name == "put" || name == "append") {
        r.action = name == "put" ? ftpUpload : ftpAppend;
        if (!count(2, 2))
            return false;
        r.local = a[0];
        r.remote = a[1];
        return true;
    }
    if (name == "stou") {
        r.action = ftpStoreUnique;
        r.local = a.empty() ? "" : a[0];
        return count(1, 1);
    }
    if (name == "delete" || name == "mkdir" || name == "rmdir") {
        r.action = name == "delete" ? ftpDeleteFile : name == "mkdir" ? ftpMakeDirectory : ftpRemoveDirectory;
        r.remote = a.empty() ? "" : a[0];
        return count(1, 1);
    }
    if (name == "rename") {
        r.action = ftpRenameFile;
        if (!count(2, 2))
            return false;
        r.remote = a[0];
        r.alt = a[1];
        return true;
    }
    if (name == "cd") {
        r.cd = true;
        r.path = a.empty() ? "" : a[0];
        return count(1, 1);
    }
    if (name == "command") {
        r.command = true;
        r.line = a.empty() ? "" : a[0];
        return count(1, 1);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> words(argv + 1, argv + argc);

    bool passive = false;
    std::string user, password;
    long long rest = -1;
    std::vector<std::string> positional;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasValue = i + 1 < words.size();
        if (w == "--passive")
            passive = true;
        else if (w == "--user" && hasValue)
            user = words[++i];
        else if (w == "--password" && hasValue)
            password = words[++i];
        else if (w == "--rest" && hasValue) {
            if (!parseNumber(words[++i], 0, UINT32_MAX, rest))
                return usage();
        } else if (w.rfind("--", 0) == 0)
            return usage();
        else
            positional.push_back(w);
    }
    if (positional.size() < 3)
        return usage();
    const std::string host = positional[0];
    long long port = 0;
    if (!parseNumber(positional[1], 1, 65535, port))
        return usage();
    Request request;
    if (!parseAction(positional[2], std::vector<std::string>(positional.begin() + 3, positional.end()), request))
        return usage();
    if (rest >= 0 && request.action != ftpDownload && request.action != ftpUpload)
        return usage();

    try {
        TnetFTP ftp;
        ftp.OnPITrail = [](TnetFTP*, TPIDirections d, const std::string& m) {
            std::fprintf(stderr, "%s %s\n", d == piCommand ? ">" : d == piReply ? "<" : "*", m.c_str());
        };
        ftp.OnError = [](TnetFTP*, int code, const std::string& m) { std::fprintf(stderr, "! %d %s\n", code, m.c_str()); };
        ftp.OnDirList = [](TnetFTP*, const std::string&, const std::string& name, bool dir, int32_t size,
                           const std::string& time) {
            std::printf("%d\t%d\t%s\t%s\n", dir ? 1 : 0, size, time.c_str(), name.c_str());
            std::fflush(stdout);
        };
        ftp.SetRemoteHost(host);
        ftp.SetRemotePort(static_cast<int>(port));
        ftp.SetPassive(passive);
        ftp.SetUser(user);
        ftp.SetPassword(password);
        ftp.SetTransferMode(tmBinary);
        if (rest >= 0)
            ftp.SetRestOffset(static_cast<uint32_t>(rest));
        ftp.SetRemoteFile(request.remote);
        ftp.SetLocalFile(request.local);
        ftp.SetAltFile(request.alt);

        int status = 0;
        try {
            ftp.SetAction(ftpLogon);
            if (request.command)
                ftp.SetCommand(request.line);
            else if (request.cd) {
                ftp.SetRemotePath(request.path);
                ftp.RemotePath(); // the server's answer shows in the trail
            } else
                ftp.SetAction(request.action);
        } catch (const EnetFTP& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
        try {
            ftp.SetAction(ftpLogoff);
        } catch (const EnetFTP&) {
            // The connection is closed all the same.
        }
        return status;
    } catch (const EnetFTP& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
