/*
 * Maps each known host status code to its message-table text through the msg constants. Success
 * maps to an empty string, and every other unlisted code maps to the unknown-error text.
 */
#include "remote/protocol/remote_error_text.h"

#include "remote/messages/messages.h"
#include "remote/protocol/request_codes.h"

namespace orv {

std::string RemoteErrorText(int32_t status)
{
    switch (status) {
    // Success has no text, so an outcome that succeeded shows "".
    case StatusSuccess: return {};
    case StatusAuthorizationFailure: return LoadResString(msg::AuthorizationFailure);
    case StatusConfigurationChanged: return LoadResString(msg::ConfigurationHasChanged);
    case StatusCamOutOfRange: return LoadResString(msg::CamOutOfRange);
    case StatusNoData: return LoadResString(msg::NoData);
    case StatusNotSupported: return LoadResString(msg::NotSupported);
    case StatusIllegalRequest: return LoadResString(msg::IllegalRequest);
    case StatusProtocolMismatch: return LoadResString(msg::ProtocolMismatch);
    case StatusNoPicAvailable: return LoadResString(msg::NoPicAvailable);
    case StatusTooManyClients: return LoadResString(msg::TooManyClients);
    case StatusFileReadError: return LoadResString(msg::FileReadError);
    case StatusCommTimeout: return LoadResString(msg::CommunicationsTimeout);
    case StatusInProgress: return LoadResString(msg::RequestInProgress);
    case StatusAborted: return LoadResString(msg::Aborted);
    // The no-reply, short-reply and bad-reply statuses each take one of the numbered comm-error
    // texts. The first of these is the text for a failed connect.
    case StatusNoReply: return LoadResString(msg::CommError1FailedToConnect);
    case StatusShortReply: return LoadResString(msg::CommError2);
    case StatusBadReply: return LoadResString(msg::CommError3);
    case StatusCommError4: return LoadResString(msg::CommError4);
    case StatusCommError5: return LoadResString(msg::CommError5);
    case StatusCommError6: return LoadResString(msg::CommError6);
    case StatusConnectFailure: return LoadResString(msg::ConnectFailure);
    // Any code not listed above falls here, whether negative or simply not known to this switch.
    default: return LoadResString(msg::UnknownError);
    }
}

} // namespace orv
