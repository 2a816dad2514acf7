// fuzz-links: orv_fuzz_host orv_fuzz_support orv_remote orv_net orv_platform
// A proxy's reply to the tunnel request ("CONNECT host:port HTTP/1.0"),
// and whatever comes behind it from the host, through a reply-line
// connection set up as the text protocol engines set theirs: connect
// through the proxy, wait for the host's greeting line, then one command
// and its reply. The proxy reads the request, then its bytes come over
// loopback in chunks whose sizes the input chooses; it closes or resets.
//
// Input: the set-up (1 byte: bit 0 with a proxy user and password, bit 1
// the "\n" EOL, bit 2 a reset at the end), the chunk sizes, then the
// proxy's bytes.
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "fuzz/support/loopback_peer.h"
#include "net/net_msg.h"
#include "net/winsock_state.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    const bool credentials = setup & 1, lineFeedOnly = setup & 2, reset = setup & 4;
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    const std::string bytes = in.rest();

    StartQt();
    static orv::netWinsockState winsock;
    LoopbackPeer proxy;
    LoopbackPeer::Script script;
    script.waitForBytes = credentials ? 89 : 40; // the whole request
    script.pieces = CutIntoChunks(bytes, sizes);
    script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    proxy.expect(std::move(script));

    {
        orv::netMsg client(winsock);
        client.BeginAction();
        client.SetTunnelType(orv::netSocket::kTunnelHttp);
        client.SetFirewallHost("127.0.0.1");
        client.SetFirewallPort(proxy.port());
        if (credentials) {
            client.SetProxyUser("viewer");
            client.SetProxyPassword("secret");
        }
        client.SetRemoteHost("camera.example");
        client.SetRemotePort(8080);
        client.SetEOL(lineFeedOnly ? "\n" : "\r\n");
        client.SetEOLAnyOf(true);
        if (client.Connect() == 0 && client.SendCommand("", "", "\r\n") == 0)
            (void)client.SendCommand("NOOP", "", "\r\n");
        client.Disconnect();
    }
    PumpUntil([&] { return proxy.finished(); });
    return 0;
}
