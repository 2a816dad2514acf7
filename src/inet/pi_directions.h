// The direction of a protocol trail line (OnPITrail) of the SMTP and FTP
// components.
#pragma once

namespace orv {

enum TPIDirections : int {
    piCommand = 0, // a command line sent to the server
    piReply = 1,   // a reply line received from the server
    piStatus = 2,  // a status message of the component itself
};

} // namespace orv
