// fuzz-links: orv_fuzz_host orv_fuzz_support orv_app orv_inet orv_net orv_platform
// A web server's response, status line, headers and body, through the web
// client component as the new-version check runs it (the window's component,
// whose transfer event collects the reply, then the check's verdict on it):
// the server reads the request, then its bytes come over loopback in chunks
// whose sizes the input chooses, and it closes or resets.
//
// Input: a reset flag (1 byte), the chunk sizes, then the response.
#include "app/launcher/version_check.h"
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "fuzz/support/loopback_peer.h"
#include "inet/http/tnet_http.h"

#include <cstdlib>
#include <stdexcept>

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool reset = in.flag();
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    const std::string response = in.rest();

    StartQt();
    LoopbackPeer peer;
    LoopbackPeer::Script script;
    script.waitForBytes = 1; // the request has begun
    script.pieces = CutIntoChunks(response, sizes);
    script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
    peer.expect(std::move(script));
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/orvrc/version.txt";
    setenv("ORVRC_VERSION_URL", url.c_str(), 1);

    {
        orv::TnetHTTP http;
        std::string reply, text;
        http.OnTransfer = [&reply](orv::TnetHTTP*, int, int, const std::string& piece) {
            orv::AppendVersionReply(reply, piece);
        };
        try {
            (void)orv::CheckForNewVersionWith(http, reply, text);
        } catch (const orv::EnetHTTP&) {
            // the window shows the failure
        } catch (const std::runtime_error&) {
            // a reply that does not begin with a date: shown too
        }
    }
    PumpUntil([&] { return peer.finished(); });
    return 0;
}
