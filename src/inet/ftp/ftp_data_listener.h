// The data side of the FTP engine: one data connection per transfer, opened
// by connecting to the address the server gives for PASV, or by listening
// on a port announced with PORT and accepting the server's one connection.
// It moves file bytes between the connection and the local file (from a
// restart offset), turns listing lines into directory entries, and reports
// progress through the control connection's events.
//
// It shares the control connection's hidden target: the control connection
// hands it every socket notification that is not for the control socket.
#pragma once

#include "net/net_socket.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class netFTPProtocol;

class netFTPDataListener : public netSocket {
public:
    // What incoming data is for.
    enum DataMode : uint8_t {
        kModeNone = 0,
        kModeToEvents = 1, // a download delivered as OnTransfer data
        kModeUpload = 2,   // the pump sends the local file
        kModeToFile = 3,   // a download written to the local file
        kModeShortList = 4,
        kModeLongList = 5,
    };

    netFTPDataListener(netWinsockState& winsock, netFTPProtocol& control);
    ~netFTPDataListener() override; // closes the local file, the listener and the socket

    // Modes 1-3 take the data as it comes; 4 and 5 split it at "\r\n".
    int SetDataMode(uint8_t mode);
    uint8_t DataMode() const { return mode_; }

    // Starts a transfer's bookkeeping: no error yet.
    void BeginTransfer();
    // The first error of the transfer's data side (a local file that fails,
    // a connection that cannot be taken; 0 = none) and its text.
    int TransferError() const { return transferError_; }
    const std::string& TransferErrorText() const { return transferErrorText_; }

    // The server took the download: a file kept intact until now is emptied.
    void TransferAccepted();

    // The PORT listener: INADDR_ANY, the given port (0 = any), backlog 1,
    // one accepted connection. 0 or a Winsock code.
    int Listen(uint16_t port);
    void CloseListener();
    bool Listening() const { return listener_ != ws::INVALID_SOCKET; }
    uint16_t ListeningPort() const { return listeningPort_; }
    // Takes a connection already queued at the listener (a server that
    // connects before it answers PORT) without waiting for its notification.
    void TakeQueuedConnection();
    // The PORT argument for the listener, announced at the control
    // connection's own address. 0 or a Winsock code.
    int MakePortArgument(ws::SOCKET control, std::string& text);

    // One step of an upload: sends pieces of the local file until the
    // socket would block; at the end of the file closes the file and the
    // connection. 0, or a Winsock code that ends the transfer; a local file
    // that cannot be read or sought is kept as the transfer's error (144).
    int Pump();

    // Closes the data connection at once, also from a handler inside its
    // own receive loop (where a close would wait for the loop): a server
    // blocked sending must see it to hear ABOR.
    void CloseNow();

    // Closes a local file left open.
    void CloseLocalFile();
    bool LocalFileOpen() const { return fd_ >= 0; }

    // A notification that arrived at the control connection's target.
    intptr_t HandleMessage(uint32_t msg, uintptr_t w, intptr_t l) { return WindowMessage(msg, w, l); }

protected:
    int OnConnected(int code, const std::string& text) override;
    int OnDataIn(std::string_view bytes, bool eol) override;
    int OnDisconnected(int code, const std::string& text) override;
    int OnError(int code, const std::string& text) override;
    intptr_t WindowMessage(uint32_t msg, uintptr_t w, intptr_t l) override;

private:
    void acceptConnection();
    void adoptConnection(ws::SOCKET s); // an accepted socket (INVALID_SOCKET: accept failed)
    void openLocalFile();
    // Reports an error of the data side (the event always fires; the first
    // one is kept for the action's result).
    void transferError(int code, const char* text);
    // After such an error the data connection goes: nothing more can be kept.
    void endFailedTransfer();
    // A failed read or seek of the upload's file: kept as 144 (no event).
    int uploadFailed(const char* text);
    bool emptyPendingFile();

    netFTPProtocol& control_;
    ws::SOCKET listener_ = ws::INVALID_SOCKET;
    uint16_t listeningPort_ = 0;
    uint64_t position_ = 0; // bytes of the transfer, counted from the restart offset
    uint8_t mode_ = kModeNone;
    int fd_ = -1;
    bool emptyPending_ = false; // a download's file waits to be emptied
    bool accepted_ = false;     // the server has taken the download
    int transferError_ = 0;
    std::string transferErrorText_;
    char buffer_[2048];
};

} // namespace orv
