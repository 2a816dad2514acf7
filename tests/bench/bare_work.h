// The bare work a frame from the host costs, for the benchmarks' baselines:
// a plain blocking loopback exchange of the same bytes as the host protocol
// (connect, the 152-byte request, the 240-byte header and the payload, "OK",
// the close) and libjpeg's own decode of the picture.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvbench {

// libjpeg's own decode with the fast integer DCT, at 1/denominator of the
// picture's size (1, 2, 4 or 8), into pixels of `space` (bytesPerPixel each).
inline void DecodeWithLibjpeg(const uint8_t* jpeg, size_t size, unsigned denominator, J_COLOR_SPACE space,
                              size_t bytesPerPixel, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = denominator;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * bytesPerPixel;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// libjpeg's own decode, as the codec does it: fast integer DCT, 24-bit out.
inline void DecodeBare(const uint8_t* jpeg, size_t size, std::vector<uint8_t>& pixels)
{
    DecodeWithLibjpeg(jpeg, size, 1, JCS_RGB, 3, pixels);
}

// A plain loopback exchange of the same bytes: connect, send the 152-byte
// request, receive the 240-byte header and the picture, send "OK", receive
// the close.
class BareServer {
public:
    explicit BareServer(const std::vector<std::vector<uint8_t>>& replies) : replies_(replies)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 64);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BareServer()
    {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    uint16_t port() const { return port_; }

private:
    void Serve()
    {
        for (size_t i = 0; !stop_; ++i) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char request[152];
            size_t got = 0;
            while (got < sizeof request) {
                const ssize_t n = recv(c, request + got, sizeof request - got, 0);
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            const std::vector<uint8_t>& reply = replies_[i % replies_.size()];
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            char ok[2];
            recv(c, ok, 2, MSG_WAITALL);
            close(c);
        }
    }
    const std::vector<std::vector<uint8_t>>& replies_;
    int fd_;
    uint16_t port_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

inline void ExchangeBare(uint16_t port, size_t replySize, std::vector<uint8_t>& buffer)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const char request[152] = {};
    send(s, request, sizeof request, MSG_NOSIGNAL);
    buffer.resize(replySize);
    size_t got = 0;
    while (got < replySize) {
        const ssize_t n = recv(s, buffer.data() + got, replySize - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    send(s, "OK", 2, MSG_NOSIGNAL);
    char end;
    while (recv(s, &end, 1, 0) > 0) {
    }
    close(s);
}

// A plain blocking exchange with a camera host: connect, send the request
// record, receive the 240-byte header and the payload it announces (into
// `payload`), send "OK", receive the close. False when the host did not
// answer whole.
inline bool ExchangeWithHost(uint16_t port, const uint8_t* request, size_t requestSize,
                             std::vector<uint8_t>& payload)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    bool whole = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                 && send(s, request, requestSize, MSG_NOSIGNAL) == ssize_t(requestSize);
    uint8_t header[240];
    whole = whole && recv(s, header, sizeof header, MSG_WAITALL) == ssize_t(sizeof header);
    if (whole) {
        const uint32_t length = uint32_t(header[232]) | uint32_t(header[233]) << 8 | uint32_t(header[234]) << 16
                              | uint32_t(header[235]) << 24;
        payload.resize(length);
        whole = length == 0 || recv(s, payload.data(), length, MSG_WAITALL) == ssize_t(length);
        whole = whole && send(s, "OK", 2, MSG_NOSIGNAL) == 2;
        char end;
        while (recv(s, &end, 1, 0) > 0) {
        }
    }
    close(s);
    return whole;
}

inline void DecodeBare(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels)
{
    DecodeBare(jpeg.data(), jpeg.size(), pixels);
}

// libjpeg's own decode at 1/denominator of the picture's size (1, 2, 4 or
// 8) into 32-bit B,G,R,X pixels, as the client decodes the pictures it shows.
inline void DecodeBareScaled(const std::vector<uint8_t>& jpeg, unsigned denominator, std::vector<uint8_t>& pixels)
{
    DecodeWithLibjpeg(jpeg.data(), jpeg.size(), denominator, JCS_EXT_BGRX, 4, pixels);
}

// A host reply carrying the picture: the 240-byte header with the payload's
// length at 232, then the payload.
inline std::vector<uint8_t> BareReply(const uint8_t* jpeg, size_t size)
{
    std::vector<uint8_t> reply(240, 0);
    const auto n = static_cast<uint32_t>(size);
    reply[232] = uint8_t(n);
    reply[233] = uint8_t(n >> 8);
    reply[234] = uint8_t(n >> 16);
    reply[235] = uint8_t(n >> 24);
    reply.insert(reply.end(), jpeg, jpeg + size);
    return reply;
}

} // namespace orvbench
