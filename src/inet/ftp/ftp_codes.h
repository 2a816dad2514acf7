// The FTP component's actions, transfer modes and error codes.
#pragma once

#include <cstdint>

namespace orv {

enum TnetftpActions : uint8_t {
    ftpIdle = 0,  // interrupts a running action
    ftpAbort = 1, // aborts a running transfer (ABOR)
    ftpLogon = 2,
    ftpLogoff = 3,
    ftpDownload = 4,
    ftpUpload = 5,
    ftpDeleteFile = 6,
    ftpRenameFile = 7,
    ftpListDirectory = 8,
    ftpListDirectoryLong = 9,
    ftpMakeDirectory = 10,
    ftpRemoveDirectory = 11,
    ftpAppend = 12,
    ftpStoreUnique = 13,
};

// The engine's own actions behind the TransferMode, RemotePath and Command
// properties.
enum : uint8_t {
    kFtpActionTypeAscii = 14,
    kFtpActionTypeBinary = 15,
    kFtpActionChangeDirectory = 16,
    kFtpActionCommand = 17,
};

enum TnetftpTransferModes : uint8_t {
    tmDefault = 0, // no TYPE command is sent
    tmASCII = 1,
    tmBinary = 2,
};

enum : int {
    kErrFtpOpenUploadFile = 3,   // "Error opening local file."
    kErrFtpOpenDownloadFile = 4, // "Error opening local file."
    kErrFtpNoLocalFileOpen = 5,  // "Error writing to local file."
    kErrFtpWriteLocalFile = 7,   // "Error writing to local file."
    kErrFtpSeekLocalFile = 8,    // "Error opening local file."
    kErrFtpReply = 141,          // the reply line, or "Unexpected server reply."
    kErrFtpConnection = 142,     // "Failed to connect: ...", "Disconnected: ..."
    kErrFtpBusy = 143,
    kErrFtpReadLocalFile = 144,
    kErrFtpNoLocalFile = 145,
    kErrFtpNoRemoteFile = 146,
    kErrFtpAccept = 311,
    kErrFtpAcceptSelect = 312,
};

} // namespace orv
