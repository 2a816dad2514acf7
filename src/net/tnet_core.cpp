/*
 * TnetCore forwards property reads and writes to the engine at index 0 and turns a nonzero setter
 * result into the component's exception. With no engine, reads give 0 or an empty string and
 * writes do nothing.
 */
#include "net/tnet_core.h"

namespace orv {

TnetCore::~TnetCore() = default;

void TnetCore::ThrowException(int code, const std::string& text) const { throw EnetBase(code, text); }

void TnetCore::RaiseError(int code, const std::string& text) const
{
    std::string message = text;
    // An empty text falls back to the engine's last-error text, if there is one.
    if (message.empty() && engine_) {
        if (const char* last = engine_->GetLastError())
            message = last;
    }
    ThrowException(code, message);
    throw EnetBase(code, message); // not reached: ThrowException always throws
}

int64_t TnetCore::GetInt(int id) const { return engine_ ? PropInt(engine_->GetProp(id, 0)) : 0; }

std::string TnetCore::GetText(int id) const { return engine_ ? PropText(engine_->GetProp(id, 0)) : std::string(); }

void TnetCore::SetValue(int id, const PropValue& value)
{
    if (!engine_)
        return;
    // The default empty text makes RaiseError use the engine's last-error message for this code.
    if (const int rc = engine_->SetProp(id, 0, value))
        RaiseError(rc);
}

} // namespace orv
