/*
 * Turns a command's returned status, or a socket-layer exception it throws, into a code and its
 * text.
 */
#include "remote/protocol/command_outcome.h"

#include "net/enet_base.h"
#include "remote/protocol/remote_error_text.h"

namespace orv {

CommandOutcome RunCommand(const std::function<int32_t()>& command)
{
    try {
        const int32_t status = command();
        return {status, RemoteErrorText(status)};
    } catch (const EnetBase& e) {
        return {e.Code, e.Text};
    }
}

} // namespace orv
