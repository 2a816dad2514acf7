// Records a TnetHTTP's events as short texts, in order.
#pragma once

#include "inet/http/tnet_http.h"

#include <string>
#include <vector>

namespace orvtest {

// The constructor overwrites each handler below on h and captures this, so the recorder must stay
// where it is and outlive every action run on h; a handler set on h afterwards replaces its entry.
struct HttpRecorder {
    std::vector<std::string> events;
    // Only pieces with direction 1 are appended here, while every piece, whatever its direction,
    // is also logged as a "Transfer" event.
    std::string body; // the incoming pieces joined

    explicit HttpRecorder(orv::TnetHTTP& h)
    {
        using orv::TnetHTTP;
        h.OnConnected = [this](TnetHTTP*, int c, const std::string& t) { add("Connected " + std::to_string(c) + " " + t); };
        h.OnDisconnected = [this](TnetHTTP*, int c, const std::string& t) {
            add("Disconnected " + std::to_string(c) + " " + t);
        };
        h.OnEndTransfer = [this](TnetHTTP*, int d) { add("End " + std::to_string(d)); };
        h.OnError = [this](TnetHTTP*, int c, const std::string& t) { add("Error " + std::to_string(c) + " " + t); };
        h.OnHeader = [this](TnetHTTP*, const std::string& f, const std::string& v) { add("Header " + f + "=" + v); };
        h.OnStartTransfer = [this](TnetHTTP*, int d) { add("Start " + std::to_string(d)); };
        h.OnTransfer = [this](TnetHTTP*, int d, int n, const std::string& t) {
            if (d == 1)
                body += t;
            add("Transfer " + std::to_string(d) + " " + std::to_string(n) + " " + t);
        };
    }
    void add(std::string e) { events.push_back(std::move(e)); }
};

} // namespace orvtest
