// fuzz-links: orv_platform
// Writes the seed corpora of the targets that read what servers and clients
// send over the network (the reply-line layer, the web, mail and FTP
// clients, the TCP server engine, the proxy tunnel): the exchanges the
// tests' scripted peers play, and the listing lines of the FTP tests'
// fixture: fuzz_seeds_net <tests/fuzz/corpus>.
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_input.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using orvseeds::Write;
using namespace orvfuzz;

namespace {

// A setting byte, the chunk sizes, then the bytes.
std::string Chunked(uint8_t setup, const std::string& bytes, const std::vector<uint16_t>& sizes = {})
{
    // Setup byte, then a count byte and one little-endian u16 per size, the form TakeChunkSizes
    // reads back, then the raw bytes with no length. For example, setup 32 with sizes {1} gives
    // 0x20 0x01 0x01 0x00 and then the bytes.
    std::string in;
    PutByte(in, setup);
    PutChunkSizes(in, sizes);
    return in + bytes;
}

// Frames each piece as a 16-bit little-endian length followed by its bytes, so FuzzInput::pieces
// splits them back in order.
std::string Pieces(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& p : pieces)
        PutPiece(out, p);
    return out;
}

// The listing lines of the FTP tests' fixture (form TAB line TAB ...).
std::vector<std::string> FixtureListing(const std::filesystem::path& corpus, bool longForm)
{
    // Climbs two levels from the corpus folder, so tests/fuzz/corpus reads
    // tests/inet/fixtures/listings.txt. An unreadable file yields no lines and so empty listings.
    std::ifstream in(corpus / ".." / ".." / "inet" / "fixtures" / "listings.txt");
    std::vector<std::string> lines;
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#')
            continue;
        const size_t tab = row.find('\t');
        const size_t next = row.find('\t', tab + 1);
        // Drops rows with no tab. It also drops rows whose first field is "long" when it is
        // unwanted, and rows whose first field is anything else when "long" is wanted.
        if (tab == std::string::npos || (row.compare(0, tab, "long") == 0) != longForm)
            continue;
        // Keeps the second field, up to the next tab or the row's end, so "long<TAB>L<TAB>x" gives
        // "L".
        lines.push_back(row.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    }
    return lines;
}

// Every line gets eol, the last included: {"a","b"} with "\r\n" gives "a\r\nb\r\n".
std::string Joined(const std::vector<std::string>& lines, const std::string& eol)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + eol;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds_net <corpus folder>\n");
        return 2;
    }
    // Must precede every Write, which builds each path from Root().
    orvseeds::Root() = argv[1];

    // reply_line: bit 0 "\n" EOL, bit 1 free flow, bit 2 reset, bits 3-7 commands.
    const std::string smtp = "220 mail ready\r\n250 ok\r\n250 ok\r\n354 go ahead\r\n221 bye\r\n";
    // 4 << 3 is 32, a command count of 4 in bits 3-7 with bits 0-2 clear.
    Write("reply_line", "smtp", Chunked(4 << 3, smtp));
    Write("reply_line", "smtp-bytewise", Chunked(4 << 3, smtp, {1}));
    // Only "220 a\r" sits in the call, but the appended rest is still part of the bytes. Cut every
    // 6, it gives "220 a\r", "\n250 b", "\r\n250 " and "c\n", which splits the first CR from its
    // LF.
    Write("reply_line", "split-cr-lf", Chunked(2 << 3, "220 a\r", {6}) + "\n250 b\r\n250 c\n");
    Write("reply_line", "multi-line", Chunked(3 << 3, "220-Welcome\r\n220-to the\r\n220 server\r\n200 ok\r\n"));
    Write("reply_line", "http-headers", Chunked(1 | 2 | (1 << 3), "HTTP/1.0 200 OK\nServer: x\n\nbody"));
    // 3000 'x' plus the 10 bytes "\r\n250 ok\r\n", cut by 1000, give chunks of 1000, 1000, 1000
    // and 10.
    Write("reply_line", "long-line", Chunked(1 << 3, std::string(3000, 'x') + "\r\n250 ok\r\n", {1000}));
    // 4 | (2 << 3) is 20, the reset bit plus two commands. The bytes stop inside "250 o", so the
    // reset meets a partial line.
    Write("reply_line", "reset", Chunked(4 | (2 << 3), "220 ready\r\n250 o", {5}));

    // http_response: the reset flag, the chunk sizes, the response.
    const std::string body = "20991231 Orvalen Remote Control 9.9 is out\r\n";
    // The length comes from body.size(), so it keeps matching the body text.
    Write("http_response", "newer", Chunked(0, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                                   std::to_string(body.size()) + "\r\n\r\n" + body));
    Write("http_response", "older-pieces",
          Chunked(0, "HTTP/1.1 200 OK\r\nServer: test\r\n\r\n20000101 old\r\n", {7, 1, 30}));
    Write("http_response", "not-found", Chunked(0, "HTTP/1.0 404 Not Found\r\n\r\n<html>missing</html>"));
    Write("http_response", "no-status-line", Chunked(0, "20991231 bare body\nsecond line\n"));
    Write("http_response", "bare-line-feeds", Chunked(0, "HTTP/1.0 200 OK\nX-A: 1\nX-B:2\n\n20050621\n", {3}));
    Write("http_response", "not-a-date", Chunked(0, "HTTP/1.0 200 OK\r\n\r\nversion twelve"));
    // Setup 1 is the reset flag, and the headers break off inside "Content-Le".
    Write("http_response", "reset", Chunked(1, "HTTP/1.0 200 OK\r\nContent-Le", {10}));

    // smtp_replies: bit 0 per line, bit 1 reset, bit 2 two messages; the pieces.
    const std::vector<std::string> mail = {"220 mail ready\r\n",   "250 hello\r\n",  "250 reset\r\n",
                                           "250 sender ok\r\n",    "250 rcpt ok\r\n", "354 go ahead\r\n",
                                           "250 queued as 1\r\n", "221 bye\r\n"};
    // The set-up byte is written bare, with no chunk sizes. 0 means paced by what the client took,
    // a close at the end, and one message.
    Write("smtp_replies", "send", std::string(1, '\0') + Pieces(mail));
    Write("smtp_replies", "send-per-line", std::string(1, '\1') + Pieces(mail));
    // Drops the first exchange's "221 bye" and adds the second message's six replies, 13 pieces in
    // all.
    std::vector<std::string> twice(mail.begin(), mail.end() - 1);
    twice.insert(twice.end(), {"250 reset\r\n", "250 sender ok\r\n", "250 rcpt ok\r\n", "354 go ahead\r\n",
                               "250 queued as 2\r\n", "221 bye\r\n"});
    Write("smtp_replies", "send-twice", std::string(1, '\4') + Pieces(twice));
    Write("smtp_replies", "multi-line-greeting",
          std::string(1, '\0') + Pieces({"220-mail\r\n220-says\r\n220 hello\r\n", "250-hello\r\n250 HELP\r\n",
                                         "250 reset\r\n", "550 no such sender\r\n", "221 bye\r\n"}));
    Write("smtp_replies", "refused-recipient",
          std::string(1, '\0') + Pieces({"220 ready\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n",
                                         "550 5.1.1 unknown user\r\n", "221 bye\r\n"}));
    // 2 is the reset bit. Dropping the last two replies makes "354 go ahead" the final piece
    // before the reset.
    Write("smtp_replies", "closed-in-data", std::string(1, '\2') + Pieces(std::vector<std::string>(mail.begin(), mail.end() - 2)));
    // A single piece holding all eight CRLF-ended replies, so they arrive together.
    Write("smtp_replies", "all-at-once", std::string(1, '\0') + Pieces({Joined({"220 a", "250 b", "250 c", "250 d",
                                                                                "250 e", "354 f", "250 g", "221 h"},
                                                                               "\r\n")}));

    // ftp_replies: the action, the set-up, the control pieces, the data pieces.
    const auto ftp = [](uint8_t action, uint8_t setup, const std::vector<std::string>& control,
                        const std::vector<std::string>& data) {
        std::string in;
        PutByte(in, action);
        PutByte(in, setup);
        PutByte(in, static_cast<uint8_t>(control.size()));
        return in + Pieces(control) + Pieces(data);
    };
    const std::vector<std::string> logon = {"220 Fake FTP server ready.\r\n", "331 Password required.\r\n",
                                            "230 Logged on.\r\n", "200 Type set to I.\r\n"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = logon;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // FtpRig turns {port} into the data peer's port as "p1,p2".
    const std::string pasv = "227 Entering Passive Mode (127,0,0,1,{port})\r\n";
    // argv[1] is the folder FixtureListing climbs from. This CRLF listing also feeds the
    // ftp_listing seeds.
    const std::string unixListing = Joined(FixtureListing(argv[1], true), "\r\n");
    Write("ftp_replies", "list", ftp(0, 1, with({pasv, "150 Here comes the listing.\r\n226 Done.\r\n", "221 Bye.\r\n"}),
                                     {unixListing}));
    Write("ftp_replies", "nlst", ftp(1, 1, with({pasv, "150 Names.\r\n226 Done.\r\n", "221 Bye.\r\n"}),
                                     {"a.txt\r\nb.txt\r\ndocs\r\n"}));
    Write("ftp_replies", "retr", ftp(2, 1, with({pasv, "150 Opening.\r\n226 Done.\r\n", "221 Bye.\r\n"}),
                                     {"file contents\n", std::string(2000, 'z')}));
    Write("ftp_replies", "dele", ftp(3, 1, with({"250 Deleted.\r\n", "221 Bye.\r\n"}), {}));
    Write("ftp_replies", "rename", ftp(4, 1, with({"350 Ready for RNTO.\r\n", "250 Renamed.\r\n", "221 Bye.\r\n"}), {}));
    Write("ftp_replies", "mkd", ftp(5, 1, with({"257 \"/pub/file.txt\" created.\r\n", "221 Bye.\r\n"}), {}));
    Write("ftp_replies", "rmd-refused", ftp(6, 1, with({"550 Not empty.\r\n", "221 Bye.\r\n"}), {}));
    Write("ftp_replies", "cwd-pwd", ftp(7, 1, with({"250 Okay.\r\n", "257 \"/pub\" is current.\r\n", "221 Bye.\r\n"}), {}));
    // The middle line starts with a space, so under the FTP multi-line rule only "214 end" closes
    // the reply.
    Write("ftp_replies", "site-multi-line",
          ftp(8, 1, with({"214-The following\r\n 214 is not the end\r\n214 end\r\n", "221 Bye.\r\n"}), {}));
    // No logon prefix: 230 follows the greeting directly, with no 331 step.
    Write("ftp_replies", "logon-at-user",
          ftp(3, 1, {"220-Welcome\r\n220 ready\r\n", "230 No password needed.\r\n", "200 ok\r\n", "250 ok\r\n"}, {}));
    Write("ftp_replies", "refused-logon", ftp(0, 3, {"220 ready\r\n", "331 pw\r\n", "530 Login incorrect.\r\n"}, {}));
    // Only three numbers in the PASV reply, one of them above 255.
    Write("ftp_replies", "bad-pasv", ftp(0, 1, with({"227 Entering Passive Mode (300,1,2)\r\n", "221 Bye.\r\n"}), {}));

    // ftp_listing: bit 0 short, bit 1 data reset; the chunk sizes, the listing.
    Write("ftp_listing", "unix", Chunked(0, unixListing));
    Write("ftp_listing", "unix-pieces", Chunked(0, unixListing, {17, 1, 200}));
    Write("ftp_listing", "short", Chunked(1, Joined(FixtureListing(argv[1], false), "\r\n")));
    Write("ftp_listing", "bare-line-feeds", Chunked(0, Joined(FixtureListing(argv[1], true), "\n"), {64}));
    // Bit 1 resets the data connection after half the listing, which may end mid-line.
    Write("ftp_listing", "reset", Chunked(2, unixListing.substr(0, unixListing.size() / 2), {50}));

    // tcp_server: clients | EOL << 2 | reset << 4, the longest line, the chunk sizes, a piece per client.
    const auto server = [](uint8_t setup, uint16_t maxLine, const std::vector<uint16_t>& sizes,
                           const std::vector<std::string>& clients) {
        std::string in;
        PutByte(in, setup);
        PutU16(in, maxLine);
        PutChunkSizes(in, sizes);
        return in + Pieces(clients);
    };
    Write("tcp_server", "crlf-lines", server(0, 2048, {}, {"HELLO camera\r\nGET /pic.jpg\r\n\r\nQUIT\r\n"}));
    // 2 | (1 << 2) is 6. The 200-byte 'L' line exceeds the 64-byte limit, with chunks of 5 and 1
    // repeating.
    Write("tcp_server", "three-clients",
          server(2 | (1 << 2), 64, {5, 1}, {"one\ntwo\n", std::string(200, 'L') + "\nend\n", "x\n"}));
    Write("tcp_server", "cr-split", server(1 | (2 << 2), 16, {3}, {"a\rbb\r", "ccc\rdddddddddddddddddddd\r"}));
    // 1 | (3 << 2) | 16 is 29, with the reset bit set. It sends 1500 'c' bytes with no line end
    // against a 512 limit.
    Write("tcp_server", "chunks-reset", server(1 | (3 << 2) | 16, 512, {100}, {std::string(1500, 'c'), "short"}));
    // Byte-by-byte chunks against an 8-byte limit: the 10-digit line exceeds it, and the input
    // ends on a lone CR.
    Write("tcp_server", "crlf-bytewise", server(0, 8, {1}, {"0123456789\r\n\r\nab\r"}));

    // proxy_tunnel: bit 0 credentials, bit 1 "\n" EOL, bit 2 reset.
    const std::string established = "HTTP/1.0 200 Connection established\r\n\r\n";
    Write("proxy_tunnel", "established", Chunked(0, established + "220 host ready\r\n250 ok\r\n"));
    // Bit 0 adds credentials, and the sizes 9 and 2 repeat over the whole exchange.
    Write("proxy_tunnel", "established-with-login",
          Chunked(1, "HTTP/1.1 200 OK\r\nProxy-agent: test\r\n\r\n220 host\r\n250 ok\r\n", {9, 2}));
    Write("proxy_tunnel", "refused", Chunked(0, "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"));
    Write("proxy_tunnel", "bare-line-feeds", Chunked(2, "HTTP/1.0 200 ok\n\n220 hi\n250 ok\n", {1}));
    // A size of 0 takes the rest, so the proxy reply and the host line come as one chunk.
    Write("proxy_tunnel", "reply-then-host-in-one", Chunked(0, established + "220 x\r\n", {0}));
    // Bit 2 resets after a partial status line, sent in chunks of 4.
    Write("proxy_tunnel", "reset", Chunked(4, "HTTP/1.0 200 Conn", {4}));
    return 0;
}
