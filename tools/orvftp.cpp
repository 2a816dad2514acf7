// orvftp: runs one action of the FTP client component against a server, for
// people and scripts checking the component by hand.
//
//   orvftp [--passive] [--user U --password P] [--timeout SECONDS] HOST PORT ACTION ARGS
//
// Actions: list [REMOTE], nlst [REMOTE], get REMOTE LOCAL [--rest N],
// put LOCAL REMOTE [--rest N], append LOCAL REMOTE, stou LOCAL [REMOTE],
// delete REMOTE, rename FROM TO, mkdir DIR, rmdir DIR, cd DIR,
// command LINE. Transfers are binary (TYPE I).
//
// Every listing entry goes to standard output as one line "IsDir<TAB>
// FileSize<TAB>FileTime<TAB>FileName"; the protocol trail (">" sent, "<"
// received, "*" status; the password shown as "****") and error events
// ("!") go to standard error. Every wait (a reply, a connection, data)
// ends after SECONDS, 30 by default. The exit status is 0, 1 after the
// failure's text ("code: text"), 2 for a usage error.
#include "inet/ftp/tnet_ftp.h"
#include "tool_options.h"

#include <QCoreApplication>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace orv;

namespace {

const char kUsage[] =
    "usage: orvftp [--passive] [--user U --password P] [--timeout SECONDS] HOST PORT ACTION ARGS\n"
    "actions: list [REMOTE] | nlst [REMOTE] | get REMOTE LOCAL [--rest N] |\n"
    "         put LOCAL REMOTE [--rest N] | append LOCAL REMOTE | stou LOCAL [REMOTE] |\n"
    "         delete REMOTE | rename FROM TO | mkdir DIR | rmdir DIR | cd DIR | command LINE\n"
    "  (every wait ends after SECONDS, 30 by default)\n";

// How long each wait may last unless --timeout says otherwise.
constexpr int kDefaultTimeoutSeconds = 30;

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
        r.remote = a.size() > 1 ? a[1] : ""; // none: the server picks the name
        return count(1, 2);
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

// The trail as printed: a password never shows.
std::string trailText(TPIDirections direction, const std::string& message)
{
    if (direction == piCommand && message.rfind("PASS ", 0) == 0)
        return "PASS ****";
    return message;
}

} // namespace

int main(int argc, char** argv)
{
    const orvtools::ToolOptions tool("orvftp", kUsage);
    bool passive = false;
    std::string user, password;
    long long rest = -1;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    const std::vector<std::string> positional = tool.ParseWithOperands(
        argc, argv, 1,
        [&](const std::string& name, const std::string& value) {
            if (name == "--passive")
                passive = true;
            else if (name == "--user")
                user = value;
            else if (name == "--password")
                password = value;
            else if (name == "--rest") {
                if (!parseNumber(value, 0, UINT32_MAX, rest))
                    tool.Fail("bad restart offset: " + value);
            } else if (name == "--timeout")
                timeoutSeconds = tool.ParseInt(value, "timeout", 1, 86400);
            else
                return false;
            return true;
        },
        {"--passive"});
    if (positional.size() < 3)
        tool.Fail("give HOST, PORT and ACTION");
    const std::string host = positional[0];
    long long port = 0;
    if (!parseNumber(positional[1], 1, 65535, port))
        tool.Fail("bad port: " + positional[1]);
    Request request;
    if (!parseAction(positional[2], std::vector<std::string>(positional.begin() + 3, positional.end()), request))
        tool.Fail("bad action: " + positional[2]);
    if (rest >= 0 && request.action != ftpDownload && request.action != ftpUpload)
        tool.Fail("--rest goes with get and put only");

    QCoreApplication app(argc, argv);
    try {
        TnetFTP ftp;
        ftp.OnPITrail = [](TnetFTP*, TPIDirections d, const std::string& m) {
            std::fprintf(stderr, "%s %s\n", d == piCommand ? ">" : d == piReply ? "<" : "*", trailText(d, m).c_str());
        };
        ftp.OnError = [](TnetFTP*, int code, const std::string& m) { std::fprintf(stderr, "! %d %s\n", code, m.c_str()); };
        ftp.OnDirList = [](TnetFTP*, const std::string&, const std::string& name, bool dir, int32_t size,
                           const std::string& time) {
            std::printf("%d\t%d\t%s\t%s\n", dir ? 1 : 0, size, time.c_str(), name.c_str());
            std::fflush(stdout);
        };
        ftp.SetTimeout(static_cast<uint32_t>(timeoutSeconds) * 1000);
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
        bool stopped = false;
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
            // A wait that ran out: the server would not answer QUIT either.
            stopped = e.Code == kErrInterrupted;
        }
        if (!stopped) {
            try {
                ftp.SetAction(ftpLogoff);
            } catch (const EnetFTP&) {
                // The connection is closed all the same.
            }
        }
        return status; // the component closes what is left open
    } catch (const EnetFTP& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
