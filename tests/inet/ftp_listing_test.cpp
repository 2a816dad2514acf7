// The FTP client's text rules without a socket: listing lines (from the
// fixture tests/inet/fixtures/listings.txt, with lines as both real servers
// send them), PASV replies and PORT arguments.
#include "inet/ftp/ftp_data_address.h"
#include "inet/ftp/ftp_listing.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace orv;

namespace {

// Splits a fixture row at tabs. std::getline yields no field after a final tab, so one empty field
// is added: "a\tb\t" gives the three fields "a", "b" and "", as the fixture's empty columns need.
std::vector<std::string> splitTabs(const std::string& row)
{
    std::vector<std::string> fields;
    std::stringstream in(row);
    std::string f;
    while (std::getline(in, f, '\t'))
        fields.push_back(f);
    if (!row.empty() && row.back() == '\t')
        fields.emplace_back();
    return fields;
}

} // namespace

TEST(FtpListing, EveryFixtureLineGivesItsEvent)
{
    // ORV_INET_FIXTURES is a folder path given to the build. Each row in the fixture is
    // tab-separated: kind, listing line, dir flag or "-", size, time and name.
    const auto fixture = std::filesystem::path(ORV_INET_FIXTURES) / "listings.txt";
    std::ifstream in(fixture);
    ASSERT_TRUE(in) << fixture;
    std::string row;
    int rows = 0;
    while (std::getline(in, row)) {
        // Blank lines and lines starting with '#' are not rows, and they do not count toward the
        // total checked at the end.
        if (row.empty() || row[0] == '#')
            continue;
        ++rows;
        const std::vector<std::string> f = splitTabs(row);
        ASSERT_GE(f.size(), 3u) << row;
        const bool longForm = f[0] == "long";
        const auto entry = ParseListingLine(f[1], longForm);
        // A "-" in the third column marks a line the parser must refuse. Such rows need only three
        // columns.
        if (f[2] == "-") {
            EXPECT_FALSE(entry.has_value()) << row;
            continue;
        }
        ASSERT_EQ(f.size(), 6u) << row;
        ASSERT_TRUE(entry.has_value()) << row;
        // DirEntry must be the whole listing line as it came, not a rebuilt one.
        EXPECT_EQ(entry->DirEntry, f[1]) << row;
        EXPECT_EQ(entry->IsDir, f[2] == "1") << row;
        EXPECT_EQ(entry->FileSize, std::stol(f[3])) << row;
        EXPECT_EQ(entry->FileTime, f[4]) << row;
        EXPECT_EQ(entry->FileName, f[5]) << row;
    }
    // Guards against a fixture that opened but held almost no rows.
    EXPECT_GT(rows, 20);
}

TEST(FtpListing, NumbersTakeTheirSignAndStopAtTheFirstOtherCharacter)
{
    // ListingNumber reads an optional leading minus and then digits up to the first other
    // character, and gives 0 when there are no digits. "4294967297" is 2^32+1, and the expected 1
    // shows that the value wraps in 32 bits.
    const std::pair<const char*, int32_t> cases[] = {
        {"512", 512}, {"-17", -17}, {"12k", 12}, {"", 0}, {"-", 0}, {"x9", 0}, {"4294967297", 1},
    };
    for (auto [word, value] : cases)
        EXPECT_EQ(ListingNumber(word), value) << word;
}

TEST(FtpPasv, RepliesGiveTheDataAddressOrAreRefused)
{
    // The port is the fifth number times 256 plus the sixth: 19,137 gives 19*256+137=5001, and 4,1
    // gives 1025. Host and port are checked only when the reply is accepted.
    struct Case {
        const char* reply;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"227 Entering Passive Mode (192,168,1,2,19,137)", true, "192.168.1.2", 5001},
        {"227 Entering passive mode (127,0,0,1,200,10).", true, "127.0.0.1", 51210},
        {"227 =127,0,0,1,4,1", false, "", 0},          // no "("
        {"228 Entering Passive Mode (127,0,0,1,4,1)", false, "", 0},
        {"227 (127,0,0,1)", true, "127.0.0.1", 0},     // missing numbers are 0
        {"227 (127,0,0", true, "127.0.0.0", 0},
        {"227 (", true, "0.0.0.0", 0},
        {"227 (127,,0,1,4,1)", true, "127.0.0.1", 1025}, // no digits read as 0
        {"227 (127,0,0,1,300,1)", false, "", 0},       // above 255
        {"227 (127,0,0,256,4,1)", false, "", 0},
        {"227 (127,0,0,1,4,65537)", false, "", 0},     // would wrap to 1 in 16 bits
    };
    for (const Case& c : cases) {
        FtpDataAddress a;
        EXPECT_EQ(ParsePasvReply(c.reply, a), c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(a.Host, c.host) << c.reply;
            EXPECT_EQ(a.Port, c.port) << c.reply;
        }
    }
}

TEST(FtpPort, TheArgumentIsTheAddressBytesThenThePortBytes)
{
    // inet_addr gives the address in network order, so its bytes come out in dotted order. The
    // port is split high byte first: 1025 becomes 4,1 and 65535 becomes 255,255.
    EXPECT_EQ(PortArgument(inet_addr("10.0.0.5"), 1025), "10,0,0,5,4,1");
    EXPECT_EQ(PortArgument(inet_addr("127.0.0.1"), 65535), "127,0,0,1,255,255");
    EXPECT_EQ(PortArgument(inet_addr("0.0.0.0"), 0), "0,0,0,0,0,0");
}
