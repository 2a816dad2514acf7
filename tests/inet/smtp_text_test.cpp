// The SMTP client's text side without a socket: folding, the address
// scanner, the sender, dot-stuffing and the lists.
#include "inet/smtp/smtp_text.h"

#include <gtest/gtest.h>

using namespace orv;

// With width 10, the blank in "aaaaaaaaa bbb" is byte 10 and breaks, while in "aaaaaaaa bbb" it is
// byte 9 and does not. A break drops a blank but keeps a comma before the CRLF-tab. Width 0 turns
// folding off; otherwise an embedded CRLF becomes two blanks. A run of 100 letters has no blank or
// comma, so it stays whole.
TEST(SmtpText, FoldsHeaderValuesAtTheFirstBreakAfterTheWidth)
{
    const std::string letters(100, 'x');
    const struct {
        std::string text;
        uint16_t width;
        std::string folded;
    } cases[] = {
        {letters, 72, letters},
        {"a@b.c, d@e.f, g@h.i", 10, "a@b.c, d@e.f,\r\n\t g@h.i"}, // the comma stays
        {"aaaaaaaaaa bbb", 10, "aaaaaaaaaa\r\n\tbbb"},          // the blank goes
        {"aaaaaaaaa bbb", 10, "aaaaaaaaa\r\n\tbbb"},            // a blank that is the width-th byte
        {"aaaaaaaa bbb", 10, "aaaaaaaa bbb"},                   // one byte earlier it stays
        {"aaaaaaaaa,bbb", 10, "aaaaaaaaa,\r\n\tbbb"},
        {"aaaaaaaaa bbbbbbbbb ccc", 10, "aaaaaaaaa\r\n\tbbbbbbbbb\r\n\tccc"}, // each line counts anew
        {"aaaaaaaaaa ", 10, "aaaaaaaaaa"},                      // a due trailing blank is lost
        {"aaaaaaaaaa,", 10, "aaaaaaaaaa,"},
        {"a\r\nb", 72, "a  b"},
        {"a\r\nb", 0, "a\r\nb"},
        {"", 72, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldHeader(c.text, c.width), c.folded) << c.text;

    // Thirty addresses joined by ", " make a value far longer than 72 bytes, so at least one fold
    // must appear; the final lineStart check proves it did.
    std::string list;
    for (int i = 0; i < 30; ++i)
        list += (i ? ", " : "") + std::string("user") + std::to_string(i) + "@example.invalid";
    const std::string folded = FoldHeader(list, 72);
    size_t lineStart = 0, at;
    while ((at = folded.find("\r\n\t", lineStart)) != std::string::npos) {
        // The bound is 71, not 72. A comma at byte 71 followed by the blank at byte 72 breaks at
        // the blank, which is dropped, leaving a 71-byte line that ends in the comma.
        EXPECT_GE(at - lineStart, 71u);       // no break before the width
        EXPECT_EQ(folded[at - 1], ',');       // broken after a comma
        lineStart = at + 3;
    }
    EXPECT_GT(lineStart, 0u);
    // Folding must not change what the scanner reads back.
    EXPECT_EQ(ScanAddressList(folded), ScanAddressList(list));
    EXPECT_EQ(ScanAddressList(list).size(), 30u);
}

// The scanner takes the bracketed part when there is one and ignores commas inside quotes and text
// in parentheses. It drops empty items and trailing names, and keeps an address longer than 65535
// bytes whole.
TEST(SmtpText, ScansTheAddressesOfAList)
{
    const struct {
        std::string list;
        std::vector<std::string> addresses;
    } cases[] = {
        {"\"N\" <a@b>, c@d (x)", {"a@b", "c@d"}},
        {"a,", {"a"}},
        {"\"x, y\" <a@b>", {"a@b"}},
        {"  a@b  ,  c@d", {"a@b", "c@d"}},
        {"Name <a@b> trailing, (comment) c@d", {"a@b", "c@d"}},
        {"(only a comment)", {}},
        {"", {}},
        {"<a\r\n\tb@c>", {"a b@c"}}, // a fold inside an address becomes one blank
        {std::string(70000, 'z') + "@d, e@f", {std::string(70000, 'z') + "@d", "e@f"}}, // the whole list
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanAddressList(c.list), c.addresses) << c.list.substr(0, 40);
}

TEST(SmtpText, TheSenderAddress)
{
    // A bracketed address keeps its brackets, a bare one is wrapped in them, a missing closing
    // bracket is supplied, and a fold becomes one blank. The control-character case comes back
    // without brackets.
    const std::pair<std::string, std::string> cases[] = {
        {"<a@b>", "<a@b>"},
        {"N <a@b>", "<a@b>"},
        {"a@b", "<a@b>"},
        {"\"Long Name\" <a@b", "<a@b>"},
        {"\x07raw", "raw"},
        {"Some\r\n\tName <a@b>", "<a@b>"},
        {"a\r\n\tb@c", "<a b@c>"},
        {"<" + std::string(300, 'q') + "@d>", "<" + std::string(300, 'q') + "@d>"}, // never cut
    };
    for (const auto& [from, sender] : cases)
        EXPECT_EQ(SenderAddress(from), sender) << from;
}

TEST(SmtpText, DotStuffingAndLists)
{
    // A dot is doubled only at the very start of the text or right after a line feed.
    const std::pair<const char*, const char*> stuffing[] = {
        {".x", "..x"}, {"a\n.b", "a\n..b"}, {"a.b", "a.b"}, {"a\r\n.\r\n", "a\r\n..\r\n"}, {"", ""}};
    for (auto [in, out] : stuffing)
        EXPECT_EQ(DotStuff(in), out) << in;

    // JoinAddressLines keeps empty entries, and ListText ends every line, the last included, with
    // CRLF. ListLines accepts CRLF, LF or a lone CR, and UnfoldAddress turns a fold with two tabs
    // into one blank.
    EXPECT_EQ(JoinAddressLines({"a", "b"}), "a, b");
    EXPECT_EQ(JoinAddressLines({}), "");
    EXPECT_EQ(JoinAddressLines({"a", "", "b"}), "a, , b");
    EXPECT_EQ(ListText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(ListLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(ListLines("a\nb\rc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(UnfoldAddress("a\r\n\t\tb c"), "a b c");
}
