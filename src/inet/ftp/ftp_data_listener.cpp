#include "inet/ftp/ftp_data_listener.h"

#include "inet/ftp/ftp_codes.h"
#include "inet/ftp/ftp_data_address.h"
#include "inet/ftp/ftp_protocol.h"
#include "platform/files/write_all.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// Pieces an upload step may send before it lets other events run.
constexpr int kPiecesPerStep = 32;

constexpr const char* kOpenText = "Error opening local file.";
constexpr const char* kWriteText = "Error writing to local file.";

} // namespace

netFTPDataListener::netFTPDataListener(netWinsockState& winsock, netFTPProtocol& control)
    : netSocket(winsock, control.Window()), control_(control)
{
}

netFTPDataListener::~netFTPDataListener()
{
    CloseLocalFile();
    CloseListener();
}

int netFTPDataListener::SetDataMode(uint8_t mode)
{
    mode_ = mode;
    if (mode >= kModeToEvents && mode <= kModeToFile)
        return SetEOL({});
    if (mode == kModeShortList || mode == kModeLongList) {
        SetEOLAnyOf(false);
        return SetEOL("\r\n");
    }
    return 0;
}

void netFTPDataListener::BeginTransfer()
{
    transferError_ = 0;
    transferErrorText_.clear();
    emptyPending_ = false;
    accepted_ = false;
}

// ---- the PORT listener ------------------------------------------------------

int netFTPDataListener::Listen(uint16_t port)
{
    CloseListener();
    const ws::SOCKET s = api().socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == ws::INVALID_SOCKET)
        return api().WSAGetLastError();
    listener_ = s;
    auto fail = [this] {
        const int err = api().WSAGetLastError();
        CloseListener();
        return err;
    };
    if (api().bind(s, INADDR_ANY, port) != 0)
        return fail();
    listeningPort_ = port;
    if (port == 0) {
        uint16_t bound = 0;
        if (api().getsockname(s, nullptr, &bound) == 0)
            listeningPort_ = bound;
    }
    if (api().listen(s, 1) != 0)
        return fail();
    if (api().WSAAsyncSelect(s, Window(), kSocketMessage, ws::FD_ACCEPT) != 0)
        return fail();
    return 0;
}

void netFTPDataListener::CloseListener()
{
    if (listener_ != ws::INVALID_SOCKET)
        api().closesocket(listener_);
    listener_ = ws::INVALID_SOCKET;
}

int netFTPDataListener::MakePortArgument(ws::SOCKET control, std::string& text)
{
    uint16_t port = 0;
    if (api().getsockname(listener_, nullptr, &port) != 0)
        return api().WSAGetLastError();
    uint32_t address = 0;
    if (api().getsockname(control, &address, nullptr) != 0)
        return api().WSAGetLastError();
    text = PortArgument(address, port);
    return 0;
}

intptr_t netFTPDataListener::WindowMessage(uint32_t msg, uintptr_t w, intptr_t l)
{
    if (msg == kSocketMessage && listener_ != ws::INVALID_SOCKET && static_cast<ws::SOCKET>(w) == listener_) {
        if (ws::WSAIsCurrentNotification(listener_, l) && ws::WSAGETSELECTEVENT(l) == ws::FD_ACCEPT)
            acceptConnection();
        return 0;
    }
    return netSocket::WindowMessage(msg, w, l);
}

void netFTPDataListener::TakeQueuedConnection()
{
    if (listener_ == ws::INVALID_SOCKET)
        return;
    const ws::SOCKET s = api().accept(listener_, nullptr, nullptr);
    if (s == ws::INVALID_SOCKET && api().WSAGetLastError() == ws::WSAEWOULDBLOCK)
        return; // nothing there yet: the notification will come
    adoptConnection(s);
}

void netFTPDataListener::acceptConnection() { adoptConnection(api().accept(listener_, nullptr, nullptr)); }

void netFTPDataListener::adoptConnection(ws::SOCKET s)
{
    // One listener serves one connection.
    CloseListener();
    if (GetSocket() != ws::INVALID_SOCKET) {
        CloseLocalFile();
        Abort();
    }
    // Either failure loses the transfer's data: it is the action's result.
    if (s == ws::INVALID_SOCKET) {
        transferError(kErrFtpAccept, "Failed to accept new socket.");
        return;
    }
    AttachAccepted(s);
    if (api().WSAAsyncSelect(s, Window(), kSocketMessage, ws::FD_READ | ws::FD_WRITE | ws::FD_CLOSE) != 0) {
        // Nothing would ever be read from it: the server would wait forever.
        transferError(kErrFtpAcceptSelect, "Error calling WSAAsyncSelect on new socket.");
        Abort();
        return;
    }
    OnConnected(0, "OK");
}

void netFTPDataListener::CloseNow()
{
    if (GetSocket() == ws::INVALID_SOCKET)
        return;
    const bool wasConnected = GetConnected();
    Abort();
    if (wasConnected)
        OnDisconnected(0, "OK");
}

// ---- the local file -----------------------------------------------------------

void netFTPDataListener::CloseLocalFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    emptyPending_ = false;
}

void netFTPDataListener::transferError(int code, const char* text)
{
    if (transferError_ == 0) {
        transferError_ = code;
        transferErrorText_ = text;
    }
    control_.Events().FireError(code, text);
}

void netFTPDataListener::endFailedTransfer()
{
    if (transferError_ != 0 && GetSocket() != ws::INVALID_SOCKET)
        SetConnected(false);
}

void netFTPDataListener::openLocalFile()
{
    CloseLocalFile();
    const uint32_t offset = control_.RestOffset;
    const char* path = control_.LocalFile.c_str();
    if (mode_ == kModeToFile) {
        // A file that exists is kept as it is until the server takes the
        // download: a refused RETR must not destroy it.
        fd_ = offset != 0 ? ::open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK)
                          : ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd_ < 0) {
            transferError(kErrFtpOpenDownloadFile, kOpenText);
            return;
        }
        emptyPending_ = offset == 0;
        if (accepted_ && !emptyPendingFile()) {
            CloseLocalFile();
            transferError(kErrFtpWriteLocalFile, kWriteText);
            return;
        }
    } else {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)))
            CloseLocalFile();
        if (fd_ < 0) {
            transferError(kErrFtpOpenUploadFile, kOpenText);
            return;
        }
    }
    if (offset != 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        CloseLocalFile();
        transferError(kErrFtpSeekLocalFile, kOpenText);
    }
}

bool netFTPDataListener::emptyPendingFile()
{
    if (!emptyPending_ || fd_ < 0)
        return true;
    emptyPending_ = false;
    return ::ftruncate(fd_, 0) == 0;
}

void netFTPDataListener::TransferAccepted()
{
    accepted_ = true;
    if (mode_ != kModeToFile)
        return;
    if (!emptyPendingFile()) {
        CloseLocalFile();
        transferError(kErrFtpWriteLocalFile, kWriteText);
        endFailedTransfer();
    } else if (GetSocket() == ws::INVALID_SOCKET) {
        CloseLocalFile(); // kept open after an empty transfer only for this
    }
}

// ---- notifications --------------------------------------------------------------

int netFTPDataListener::OnConnected(int code, const std::string&)
{
    if (code != 0)
        return 0; // a passive connect that failed: no file, no transfer
    auto alive = AliveToken();
    control_.RestartTimeout(); // the transfer's wait counts from its last progress
    position_ = control_.RestOffset;
    if (mode_ == kModeToFile || mode_ == kModeUpload)
        openLocalFile();
    control_.Events().FireStartTransfer();
    if (*alive)
        endFailedTransfer();
    return 0;
}

int netFTPDataListener::OnDataIn(std::string_view bytes, bool)
{
    auto alive = AliveToken();
    control_.RestartTimeout();
    position_ += bytes.size();
    switch (mode_) {
    case kModeToEvents:
        control_.Events().FireTransfer(static_cast<int32_t>(position_), bytes);
        break;
    case kModeToFile:
        if (fd_ < 0)
            transferError(kErrFtpNoLocalFileOpen, kWriteText);
        else if (!emptyPendingFile() || !WriteAll(fd_, bytes)) {
            CloseLocalFile();
            transferError(kErrFtpWriteLocalFile, kWriteText);
        }
        if (!*alive)
            return 0;
        control_.Events().FireTransfer(static_cast<int32_t>(position_), {});
        break;
    case kModeShortList:
    case kModeLongList:
        if (auto entry = ParseListingLine(bytes, mode_ == kModeLongList))
            control_.Events().FireDirList(*entry);
        break;
    default:
        break;
    }
    if (*alive)
        endFailedTransfer();
    return 0;
}

int netFTPDataListener::OnDisconnected(int, const std::string&)
{
    // A file that no byte reached waits for the server's word before it is
    // emptied (or left as it was): the transfer's reply may come after the
    // data connection's end.
    if (!emptyPending_)
        CloseLocalFile();
    control_.Events().FireEndTransfer();
    return 0;
}

int netFTPDataListener::OnError(int code, const std::string& text)
{
    control_.Events().FireError(code, text);
    return 0;
}

// ---- the upload pump ---------------------------------------------------------

// A local file that fails during the upload ends it as the other local-file
// errors end a transfer: the data connection closes, the server's final reply
// to the transfer command is still read (so the replies stay in step), and
// the action then returns 144.
int netFTPDataListener::uploadFailed(const char* text)
{
    CloseLocalFile();
    if (transferError_ == 0) {
        transferError_ = kErrFtpReadLocalFile;
        transferErrorText_ = text;
    }
    endFailedTransfer();
    return 0;
}

int netFTPDataListener::Pump()
{
    auto alive = AliveToken();
    for (int piece = 0; piece < kPiecesPerStep; ++piece) {
        if (mode_ != kModeUpload || fd_ < 0 || !GetConnected())
            return 0;
        ssize_t n;
        do
            n = ::read(fd_, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return uploadFailed("Error reading from local file.");
        if (n == 0) {
            // The end of the file: closing the connection tells the server.
            CloseLocalFile();
            SetConnected(false);
            return 0;
        }
        const int rc = Send(buffer_, static_cast<int>(n), 0);
        if (rc == ws::WSAEWOULDBLOCK) {
            // What was not taken is read again at the next step.
            const int32_t sent = GetBytesSent();
            const off_t back = static_cast<off_t>(n - sent);
            const off_t now = ::lseek(fd_, -back, SEEK_CUR);
            if (now < 0)
                return uploadFailed("Error seeking in local file.");
            if (sent == 0)
                return 0;
            control_.RestartTimeout();
            position_ = static_cast<uint64_t>(now);
            control_.Events().FireTransfer(static_cast<int32_t>(position_), {});
            return 0;
        }
        if (rc != 0)
            return rc;
        control_.RestartTimeout();
        position_ += static_cast<uint64_t>(n);
        control_.Events().FireTransfer(static_cast<int32_t>(position_), {});
        if (!*alive)
            return 0;
    }
    return 0;
}

} // namespace orv
