// Records the events of a TnetTcpPort as readable lines, and the data.
#pragma once

#include "net/tcp_port.h"

#include <string>
#include <vector>

namespace orvtest {

// The events log shows order, and consecutive data-in calls collapse into one "DataIn" entry. data
// and chunkSizes keep the bytes and how they were split, and the counters count each kind of call.
struct PortRecorder {
    std::vector<std::string> events; // "Connected 0 OK", "DataIn", "Disconnected 0 OK", ...
    std::string data;
    std::vector<size_t> chunkSizes;
    // Starts true and stays true only while every data-in delivery carries the end-of-line flag,
    // so a port that got no data reads as true.
    bool allEol = true;
    int connected = 0, disconnected = 0, readyToSend = 0, errors = 0;

    // Replaces the port's handlers with ones that capture this, so the recorder must outlive any
    // delivery the port makes.
    void attach(orv::TnetTcpPort& port)
    {
        port.OnConnected = [this](orv::TnetTcpPort*, int code, const std::string& text) {
            ++connected;
            events.push_back("Connected " + std::to_string(code) + " " + text);
        };
        port.OnDataIn = [this](orv::TnetTcpPort*, const std::string& text, bool eol) {
            if (events.empty() || events.back() != "DataIn")
                events.push_back("DataIn");
            data += text;
            chunkSizes.push_back(text.size());
            allEol = allEol && eol;
        };
        port.OnDisconnected = [this](orv::TnetTcpPort*, int code, const std::string& text) {
            ++disconnected;
            events.push_back("Disconnected " + std::to_string(code) + " " + text);
        };
        port.OnError = [this](orv::TnetTcpPort*, int code, const std::string& text) {
            ++errors;
            events.push_back("Error " + std::to_string(code) + " " + text);
        };
        port.OnReadyToSend = [this](orv::TnetTcpPort*) {
            ++readyToSend;
            events.push_back("ReadyToSend");
        };
    }
};

} // namespace orvtest
