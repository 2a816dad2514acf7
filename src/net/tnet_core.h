// The base of every network component wrapper: it holds the engine, turns a
// failing setter into the component's own exception ("code: text"), drops
// events nobody handles, and supplies the do-nothing setter that read-only
// properties use.
#pragma once

#include "net/engine.h"
#include "net/enet_base.h"

#include <memory>
#include <string>

namespace orv {

class TnetCore {
public:
    TnetCore() = default;
    virtual ~TnetCore();
    TnetCore(const TnetCore&) = delete;
    TnetCore& operator=(const TnetCore&) = delete;

    std::string Name;

protected:
    // Builds the component's exception; each component makes its own class.
    [[noreturn]] virtual void ThrowException(int code, const std::string& text) const;

    // Raises with the text, or with the engine's last-error text when empty.
    [[noreturn]] void RaiseError(int code, const std::string& text = {}) const;

    // Engine access with the wrapper's rules.
    int64_t GetInt(int id) const;
    bool GetFlag(int id) const { return GetInt(id) != 0; }
    std::string GetText(int id) const;
    void SetValue(int id, const PropValue& value);

    // The setter of read-only properties: changes nothing, raises nothing.
    template <typename T>
    void SetReadOnly(const T&)
    {
    }

    std::unique_ptr<netEngine> engine_;
};

} // namespace orv
