// Records a TnetFTP's events as short texts, in order, and runs actions.
#pragma once

#include "inet/ftp/tnet_ftp.h"

#include <string>
#include <vector>

namespace orvtest {

struct FtpRecorder {
    std::vector<std::string> events;
    std::vector<std::string> names; // FileName of every OnDirList
    std::vector<int32_t> transferred; // BytesTransferred of every OnTransfer
    std::string data;               // the OnTransfer texts joined

    explicit FtpRecorder(orv::TnetFTP& f)
    {
        using orv::TnetFTP;
        f.OnDirList = [this](TnetFTP*, const std::string& entry, const std::string& name, bool dir, int32_t size,
                             const std::string& time) {
            names.push_back(name);
            add("Dir " + std::to_string(dir) + " " + std::to_string(size) + " [" + time + "] [" + name + "] [" + entry
                + "]");
        };
        f.OnEndTransfer = [this](TnetFTP*) { add("End"); };
        f.OnError = [this](TnetFTP*, int c, const std::string& t) { add("Error " + std::to_string(c) + " " + t); };
        f.OnPITrail = [this](TnetFTP*, orv::TPIDirections d, const std::string& t) {
            add("Trail " + std::to_string(d) + " " + t);
        };
        f.OnStartTransfer = [this](TnetFTP*) { add("Start"); };
        f.OnTransfer = [this](TnetFTP*, int32_t n, const std::string& t) {
            transferred.push_back(n);
            data += t;
        };
    }
    void add(std::string e) { events.push_back(std::move(e)); }
    bool has(const std::string& e) const
    {
        for (const std::string& x : events)
            if (x == e)
                return true;
        return false;
    }
    // The events that start with prefix, in order.
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& x : events)
            if (x.compare(0, prefix.size(), prefix) == 0)
                out.push_back(x);
        return out;
    }
};

// Runs an action: "" on success, else the EnetFTP message.
inline std::string run(orv::TnetFTP& f, orv::TnetftpActions a)
{
    try {
        f.SetAction(a);
        return "";
    } catch (const orv::EnetFTP& e) {
        return e.what();
    }
}

// Sends a raw command line: "" on success, else the EnetFTP message.
inline std::string command(orv::TnetFTP& f, const std::string& line)
{
    try {
        f.SetCommand(line);
        return "";
    } catch (const orv::EnetFTP& e) {
        return e.what();
    }
}

} // namespace orvtest
