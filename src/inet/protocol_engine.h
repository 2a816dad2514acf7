// The base of the protocol engines (HTTP, SMTP, FTP): the event callback,
// and the lifetime rule of an engine whose actions run inside property
// setters while every event is dispatched. An event handler may destroy the
// component in the middle of an action; the engine then stops firing events,
// interrupts the action and frees itself once the action has returned, so
// nothing on the action's stack touches freed memory.
#pragma once

#include "net/engine.h"
#include "net/net_msg.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

class netProtocolEngine : public netEngine {
public:
    // The wrapper's destructor hands its engine here instead of deleting it.
    static void Destroy(std::unique_ptr<netEngine> engine);

    // The time-out of every wait of an action, in milliseconds (0 = none,
    // the default). Set by the program, not by a property.
    void SetTimeout(uint32_t ms) { Connection().Timeout = ms; }
    uint32_t GetTimeout() { return Connection().Timeout; }

    const char* GetLastError() const override { return Connection().LastError(); }
    void DoEvents() override { Connection().DoEvents(10); }
    int Method(int, int64_t) override { return 0; }

    virtual netMsg& Connection() = 0;
    virtual const netMsg& Connection() const = 0;

protected:
    netProtocolEngine(void* owner, EngineCallback callback);

    // Calls the component's handler (nothing once the component is gone).
    // A handler's exception goes to the application's handler, as at every
    // dispatch boundary: it never cuts an action short halfway.
    int fire(int eventId, std::vector<EventArg> args);
    // Runs one action (or nested action) of the engine; may free the engine
    // when it returns (see Destroy): the caller touches nothing afterwards.
    int RunAction(const std::function<int()>& action);
    bool InAction() const { return depth_ > 0; }

private:
    EngineCallback callback_;
    void* owner_;
    int depth_ = 0;
    bool orphaned_ = false;
};

} // namespace orv
