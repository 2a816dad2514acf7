// The engine interface behind every network component: the component keeps
// an engine and reaches it only through numeric property ids; the engine
// reports everything back through one event callback with typed arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// A property value: an integer or flag (0/1), or a text or byte string.
using PropValue = std::variant<int64_t, std::string>;

// One event argument: a code (a 16-bit unsigned value), a flag (0/1), or a
// text or data (bytes valid for the duration of the call, zero bytes allowed).
// An in/out argument also has `out`, where the callback leaves its answer
// (the engine reads it back after the call).
struct EventArg {
    int64_t value = 0;
    std::string_view bytes;
    int64_t* out = nullptr;
};

// Called by the engine on its thread: owner, event id (1-based), arguments.
using EngineCallback = std::function<int(void* owner, int eventId, const std::vector<EventArg>& args)>;

class netEngine {
public:
    virtual ~netEngine() = default; // Destroy: closes, frees, releases Winsock

    // Unknown (or write-only) ids give 0.
    virtual PropValue GetProp(int id, int index) = 0;
    // 0 on success; unknown (or read-only) ids give -1; any other failure
    // leaves its text for GetLastError.
    virtual int SetProp(int id, int index, const PropValue& value) = 0;
    // The last-error text, or null when there is none.
    virtual const char* GetLastError() const = 0;
    // One step of the wait loop with a 10 ms wait.
    virtual void DoEvents() = 0;
    virtual int Method(int id, int64_t argument) = 0;
};

// Helpers for reading property values.
inline int64_t PropInt(const PropValue& v)
{
    if (const auto* i = std::get_if<int64_t>(&v))
        return *i;
    return 0;
}
inline std::string PropText(const PropValue& v)
{
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

} // namespace orv
