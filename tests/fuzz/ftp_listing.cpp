// fuzz-links: orv_fuzz_ftp orv_fuzz_host orv_fuzz_support orv_inet orv_remote orv_net orv_platform
// A folder listing on the data connection through the FTP client component,
// long (LIST) or short (NLST), every line reported as a directory entry:
// the control connection runs a well-behaved passive session, the data
// peer sends the listing in chunks whose sizes the input chooses and closes
// (or resets).
//
// Input: the set-up (1 byte: bit 0 the short listing, bit 1 a reset of the
// data connection), the chunk sizes, then the listing.
#include "fuzz/support/ftp_rig.h"
#include "fuzz/support/fuzz_input.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t setup = in.byte();
    const bool shortList = setup & 1, reset = setup & 2;
    const std::vector<uint16_t> sizes = TakeChunkSizes(in);
    std::vector<std::string> listing = CutIntoChunks(in.rest(), sizes);

    // The replies to: the greeting, USER, PASS, TYPE I, PASV, the listing
    // command (its start and its end), QUIT.
    std::vector<std::string> control = {
        "220 ready\r\n",
        "331 password please\r\n",
        "230 logged on\r\n",
        "200 type set\r\n",
        "227 Entering Passive Mode (127,0,0,1,{port})\r\n",
        "150 listing follows\r\n226 done\r\n",
        "221 bye\r\n",
    };
    FtpRig rig(std::move(control), true, false, std::move(listing), reset);
    if (rig.Run(orv::ftpLogon))
        rig.Run(shortList ? orv::ftpListDirectory : orv::ftpListDirectoryLong);
    rig.LogOff();
    return 0;
}
