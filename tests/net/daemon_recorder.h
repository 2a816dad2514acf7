// Records the events of a TCP server engine as readable lines and counts,
// and lets a test act inside a handler.
#pragma once

#include "net/tcp_daemon_engine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvtest {

// Turns each engine callback into one line in events and bumps a per-kind counter, so a test can
// compare the whole sequence; the on* hooks let a test call back into the engine from inside a
// handler.
struct DaemonRecorder {
    using E = orv::netTcpDaemonEngine;

    // "Request", "Connected 1 0 OK", "DataIn 1 hello T", "Disconnected 1 0 OK",
    // "Error 200 Out of connection slots.", "ReadyToSend 1".
    std::vector<std::string> events;
    // Cleared at each Connected event and appended with each DataIn's bytes, so it holds what
    // arrived since that connection's latest connect.
    std::map<int, std::string> data; // by ConnectionId, since its Connected
    int connected = 0, disconnected = 0, errors = 0, readyToSend = 0;
    bool textsTerminated = true;   // every DataIn text had a NUL after it
    // Written into the out argument only when the argument list has exactly one entry with a
    // non-null out that holds 1; otherwise "bad Accept argument" is recorded and Accept is left
    // untouched.
    int64_t accept = 1;            // what ConnectionRequest leaves in Accept
    std::function<void(int id, std::string_view text)> onDataIn;   // after recording
    std::function<void(int id)> onDisconnected;                    // after recording
    std::function<void(int code, std::string_view text)> onError;  // after recording

    // The lambda captures this, so the recorder must outlive the engine's use of it. A foreign
    // owner adds "wrong owner" but the event is still recorded, and the result is 0 for every
    // event.
    orv::EngineCallback callback()
    {
        return [this](void* owner, int eventId, const std::vector<orv::EventArg>& args) {
            if (owner != this)
                events.push_back("wrong owner");
            record(eventId, args);
            return 0;
        };
    }

    void record(int eventId, const std::vector<orv::EventArg>& args)
    {
        // Both helpers use at(), so an event with too few arguments throws std::out_of_range
        // instead of reading past the vector.
        auto code = [&](size_t i) { return std::to_string(args.at(i).value); };
        auto text = [&](size_t i) { return std::string(args.at(i).bytes); };
        switch (eventId) {
        case E::kOnConnectionRequest:
            events.push_back("Request");
            if (args.size() != 1 || !args[0].out || *args[0].out != 1)
                events.push_back("bad Accept argument");
            else
                *args[0].out = accept;
            break;
        case E::kOnConnected:
            ++connected;
            data[static_cast<int>(args.at(0).value)].clear();
            events.push_back("Connected " + code(0) + " " + code(1) + " " + text(2));
            break;
        case E::kOnDataIn: {
            const int id = static_cast<int>(args.at(0).value);
            const std::string_view bytes = args.at(1).bytes;
            // Looks at the byte just past the view's end; once any DataIn lacks a NUL there, the
            // flag stays false for the rest of the run.
            textsTerminated = textsTerminated && bytes.data()[bytes.size()] == '\0';
            data[id] += bytes;
            // A nonzero third argument appends " T", zero appends " F", giving for example "DataIn
            // 1 hello T".
            events.push_back("DataIn " + code(0) + " " + std::string(bytes) + (args.at(2).value ? " T" : " F"));
            // The hook runs after the line and the data are stored, so it already sees this event
            // in events and data.
            if (onDataIn)
                onDataIn(id, bytes);
            break;
        }
        case E::kOnDisconnected:
            ++disconnected;
            events.push_back("Disconnected " + code(0) + " " + code(1) + " " + text(2));
            if (onDisconnected)
                onDisconnected(static_cast<int>(args.at(0).value));
            break;
        case E::kOnError:
            ++errors;
            events.push_back("Error " + code(0) + " " + text(1));
            if (onError)
                onError(static_cast<int>(args.at(0).value), args.at(1).bytes);
            break;
        case E::kOnReadyToSend:
            ++readyToSend;
            events.push_back("ReadyToSend " + code(0));
            break;
        default:
            // Unknown ids still leave a line, such as "event 42", so a comparison of events shows
            // them.
            events.push_back("event " + std::to_string(eventId));
        }
    }

    // Counts only whole-line matches, so "Request" does not count "Connected 1 0 OK" or any other
    // line that merely contains it.
    int count(const std::string& event) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == event;
        return n;
    }
};

} // namespace orvtest
