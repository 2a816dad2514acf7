// fuzz-links: orv_fuzz_host orv_fuzz_support orv_tcpecho orv_remote orv_net orv_platform
// What clients send to the TCP server engine, through the echo server built
// on it (every delivery goes back on its connection, held while the socket
// takes no more): one to three clients connect over loopback, each sends
// its bytes in chunks whose sizes the input chooses, then closes or resets.
// The engine splits them into lines at the EOL each connection is given
// when it connects ("\r\n", "\n", "\r", or none: chunks), with the
// input's longest line.
//
// Input: the set-up (1 byte: bits 0-1 the clients, bits 2-3 the EOL, bit 4
// a reset at the end), the longest line (2 bytes), the chunk sizes, then
// one piece per client.
#include "fuzz/support/fuzz_env.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/host_rig.h"
#include "fuzz/support/loopback_peer.h"
#include "tcpecho/tcp_echo_server.h"

#include <cstdlib>

using namespace orvfuzz;
using E = orv::netTcpDaemonEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    const int clients = setup % 3 + 1;
    const int eolChoice = (setup >> 2) & 3;
    const bool reset = setup & 16;
    const uint16_t maxLine = in.u16();
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    std::vector<std::string> pieces;
    for (int i = 0; i < clients; ++i)
        pieces.push_back(in.piece());

    StartQt();
    LoopbackPeer peer(false);
    {
        orvtools::TcpEchoServer server;
        server.Engine().SetProp(E::kMaxLineLength, 0, int64_t{maxLine});
        server.SetObserver([&](int eventId, const std::vector<orv::EventArg>& args) {
            if (eventId != E::kOnConnected)
                return;
            static const char* const eols[] = {"\r\n", "\n", "\r", ""};
            const int64_t id = args.at(0).value;
            server.Engine().SetProp(E::kEOL, static_cast<int>(id), std::string(eols[eolChoice]));
        });
        if (server.Listen("127.0.0.1", 0) != 0)
            std::abort(); // the machine, not the input
        for (const std::string& piece : pieces) {
            LoopbackPeer::Script script;
            script.pieces = CutIntoChunks(piece, sizes);
            script.ending = reset ? LoopbackPeer::Ending::Reset : LoopbackPeer::Ending::Close;
            peer.connectTo(server.Port(), std::move(script));
        }
        PumpUntil([&] { return peer.finished(); });
    }
    return 0;
}
