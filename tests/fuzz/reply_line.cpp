// fuzz-links: orv_fuzz_host orv_fuzz_support orv_remote orv_net orv_platform
// A server's reply lines through the reply-line layer, set up as the text
// protocol engines set it (EOL "\r\n" in any-of mode, or "\n" as the web
// client reads its status and headers; one line per wait, or free flow):
// the greeting, then command after command, each waiting for one reply line,
// until a wait fails; the server's bytes come over loopback in chunks whose
// sizes the input chooses, then it closes or resets.
//
// Input: the set-up (1 byte: bit 0 the "\n" EOL, bit 1 free flow, bit 2 a
// reset at the end, bits 3-7 the commands after the greeting), the chunk
// sizes, then the server's bytes.
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/host_rig.h"
#include "fuzz/support/loopback_peer.h"
#include "net/net_msg.h"
#include "net/winsock_state.h"

#include <cstdlib>

using namespace orvfuzz;

namespace {

// What the engines take from the layer: the reply of every wait, which is
// never longer than the layer's cap.
class ReplyClient : public orv::netMsg {
public:
    using netMsg::netMsg;
    void checkReply() const
    {
        if (Reply().size() > orv::kMaxReplyLength)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    const bool lineFeedOnly = setup & 1, freeFlow = setup & 2, reset = setup & 4;
    const int commands = setup >> 3;
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    const std::string bytes = in.rest();

    StartQt();
    static orv::netWinsockState winsock;
    LoopbackPeer peer;
    LoopbackPeer::Script script;
    script.pieces = CutIntoChunks(bytes, sizes);
    script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    peer.expect(std::move(script));

    {
        ReplyClient client(winsock);
        client.BeginAction();
        client.SetRemoteHost("127.0.0.1");
        client.SetRemotePort(peer.port());
        client.SetEOL(lineFeedOnly ? "\n" : "\r\n");
        client.SetEOLAnyOf(true);
        client.SetHold(!freeFlow);
        if (client.Connect() == 0 && client.SendCommand("", "", "\r\n") == 0) {
            client.checkReply();
            for (int i = 0; i < commands && client.SendCommand("NOOP", "", "\r\n") == 0; ++i)
                client.checkReply();
        }
        client.Disconnect();
    }
    PumpUntil([&] { return peer.finished(); });
    return 0;
}
