// fuzz-links: orv_fuzz_host orv_fuzz_support orv_inet orv_remote orv_net orv_platform
// A mail server's replies through the mail component, set up and driven as
// the mailing-list dialog drives it (subject, the list's address, sender and
// reply address, the comment lines, then Send; a failure drops the
// component), optionally a second message on the kept connection; the
// server's reply pieces come over loopback, the greeting at once and each
// next one once the client has sent one more line (or taken the last), then
// it closes or resets.
//
// Input: the set-up (1 byte: bit 0 one piece per line the client sent,
// bit 1 a reset at the end, bit 2 a second message), then the reply pieces.
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "fuzz/support/loopback_peer.h"
#include "inet/smtp/tnet_smtp.h"
#include "remote/messages/product_endpoints.h"

#include <memory>

using namespace orvfuzz;

namespace {

// Sends one message as the dialog does; false when the component threw.
bool SendMessage(orv::TnetSMTP& smtp)
{
    try {
        smtp.SetSubject("Join the mailing list");
        smtp.SetSendTo({"list@orvalen.invalid"});
        smtp.SetFrom("user@example.invalid");
        smtp.SetReplyTo("user@example.invalid");
        smtp.SetMessageText({"Please add me.", ".", "", "Thanks"});
        smtp.SetAction(orv::smtpSend);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    const bool perLine = setup & 1, reset = setup & 2, twice = setup & 4;
    std::vector<std::string> pieces = in.pieces();

    StartQt();
    LoopbackPeer peer;
    LoopbackPeer::Script script;
    script.pieces = std::move(pieces);
    script.pace = perLine ? LoopbackPeer::Pace::PerLine : LoopbackPeer::Pace::Consumed;
    script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    peer.expect(std::move(script));

    {
        auto smtp = std::make_unique<orv::TnetSMTP>();
        smtp->SetMailPort(peer.port());
        smtp->SetMailServer("127.0.0.1");
        smtp->SetTimeout(orv::kOnlineTimeoutMs);
        if (SendMessage(*smtp) && twice)
            SendMessage(*smtp);
    }
    PumpUntil([&] { return peer.finished(); });
    return 0;
}
