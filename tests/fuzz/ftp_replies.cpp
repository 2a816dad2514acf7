// fuzz-links: orv_fuzz_ftp orv_fuzz_host orv_fuzz_support orv_inet orv_remote orv_net orv_platform
// An FTP server's replies on the control connection through the FTP client
// component, driven as the orvftp tool drives it: log on, one action (a
// listing, a download into events, delete, rename, make or remove a
// folder, change folder and ask where, a raw command), log off. The reply
// pieces go one per command line the client sent (or once it took the
// last); a PASV reply may send the client to the data peer (see FtpRig),
// which sends the data pieces and closes.
//
// Input: the action (1 byte), the set-up (1 byte: bit 0 one piece per line,
// bit 1 a reset at the end), the number of control pieces (1 byte), those
// pieces, then the data pieces.
#include "fuzz/support/ftp_rig.h"
#include "fuzz/support/fuzz_input.h"

using namespace orvfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const size_t action = in.pick(9);
    const uint8_t setup = in.byte();
    std::vector<std::string> control(in.byte());
    for (std::string& piece : control)
        piece = in.piece();
    FtpRig rig(std::move(control), setup & 1, setup & 2, in.pieces());
    orv::TnetFTP& ftp = rig.ftp();
    ftp.SetRemoteFile("pub/file.txt");
    ftp.SetAltFile("pub/renamed.txt");

    if (rig.Run(orv::ftpLogon)) {
        try {
            switch (action) {
            case 0: rig.Run(orv::ftpListDirectoryLong); break;
            case 1: rig.Run(orv::ftpListDirectory); break;
            case 2: rig.Run(orv::ftpDownload); break;
            case 3: rig.Run(orv::ftpDeleteFile); break;
            case 4: rig.Run(orv::ftpRenameFile); break;
            case 5: rig.Run(orv::ftpMakeDirectory); break;
            case 6: rig.Run(orv::ftpRemoveDirectory); break;
            case 7:
                ftp.SetRemotePath("pub");
                (void)ftp.RemotePath();
                break;
            default: ftp.SetCommand("SITE HELP"); break;
            }
        } catch (const orv::EnetFTP&) {
            // the tool prints the failure
        }
    }
    rig.LogOff();
    return 0;
}
