// The line buffer: lines and chunks for each end-of-line rule, reads split
// anywhere, and a full buffer without an end of line.
#include "net/line_buffer.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Case {
    const char* name;
    std::string eol;
    bool anyOf;
    uint16_t capacity;
    std::vector<std::string> reads;
    bool closeAtEnd; // the rest is handed out as a chunk
    std::vector<std::string> expected; // "text|T" for lines, "text|F" for chunks
};

// Feeds the reads as the receive loop does: lines first, a chunk when the
// buffer is full without a complete line, then the next read into the free
// space (a read larger than the space continues into the next one).
std::vector<std::string> run(const Case& c)
{
    LineBuffer buf(c.capacity);
    buf.SetEOL(c.eol);
    buf.SetAnyOf(c.anyOf);
    std::vector<std::string> out;
    auto drain = [&] {
        std::string_view line;
        for (;;) {
            while (buf.TakeLine(line))
                out.push_back(std::string(line) + "|T");
            if (buf.FreeSpace() != 0)
                return;
            out.push_back(std::string(buf.TakeChunk()) + "|F");
        }
    };
    for (const std::string& r : c.reads) {
        std::string_view rest = r;
        while (!rest.empty()) {
            drain();
            rest.remove_prefix(buf.Append(rest));
        }
        drain();
    }
    if (c.closeAtEnd && buf.Count() > 0)
        out.push_back(std::string(buf.TakeChunk()) + "|F");
    return out;
}

std::string repeat(char c, size_t n) { return std::string(n, c); }

} // namespace

TEST(LineBuffer, SplitsAsEachRuleSays)
{
    const Case cases[] = {
        {"no EOL: each read is a line of at most the capacity", "", false, 2048, {repeat('x', 5000)}, false,
         {repeat('x', 2048) + "|T", repeat('x', 2048) + "|T", repeat('x', 904) + "|T"}},
        {"exact: the rest waits for the close", "\r\n", false, 2048, {"a\r\nb"}, true, {"a|T", "b|F"}},
        {"exact: an end of line split across reads", "\r\n", false, 2048, {"a\r", "\nb"}, false, {"a|T"}},
        {"exact: empty lines count", "\r\n", false, 2048, {"\r\n\r\nz\r\n"}, false, {"|T", "|T", "z|T"}},
        {"exact: a lone LF is no end", "\r\n", false, 2048, {"a\nb\r\n"}, false, {"a\nb|T"}},
        {"any-of: CR | LF across reads gives no empty line", "\r\n", true, 2048, {"a\r", "\nb\r\n"}, false,
         {"a|T", "b|T"}},
        {"any-of: a blank line in one read", "\r\n", true, 2048, {"a\r\n\r\nb\r\n"}, false, {"a|T", "|T", "b|T"}},
        {"any-of: lone LF and lone CR end lines", "\r\n", true, 2048, {"a\nb\rc\r\n"}, false,
         {"a|T", "b|T", "c|T"}},
        {"any-of: a split line", "\r\n", true, 2048, {"25", "0 ok\r\n"}, false, {"250 ok|T"}},
        {"any-of: an end of line as the last byte read", "\n", true, 2048, {"one\n"}, false, {"one|T"}},
        {"any-of: a CR as the last byte read ends the line at once", "\r\n", true, 2048, {"a\r"}, false, {"a|T"}},
        {"any-of: a whole CR LF at a read's end leaves nothing to skip", "\r\n", true, 2048, {"a\r\n", "\r\nb\r\n"},
         false, {"a|T", "|T", "b|T"}},
        {"any-of LF: an empty line split across reads still counts", "\n", true, 2048, {"h: v\n", "\nbody"}, false,
         {"h: v|T", "|T"}},
        {"any-of LF: CR LF lines keep their CR", "\n", true, 2048, {"a\r\n", "\r\n"}, false, {"a\r|T", "\r|T"}},
        {"full without an end of line", "\r\n", false, 2048, {repeat('y', 2048)}, false, {repeat('y', 2048) + "|F"}},
        {"full, then a line", "\n", false, 8, {"abcdefghij\n"}, false, {"abcdefgh|F", "ij|T"}},
        {"a line moved to the front fills the room behind it", "\n", false, 8, {"ab\ncdef", "gh\n"}, false,
         {"ab|T", "cdefgh|T"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c), c.expected) << c.name;
}

TEST(LineBuffer, ANewCapacityEmptiesTheBuffer)
{
    LineBuffer buf(16);
    buf.Append("abc");
    buf.SetCapacity(16);
    EXPECT_EQ(buf.Count(), 0u);
    buf.Append("abc");
    buf.SetCapacity(4);
    EXPECT_EQ(buf.Count(), 0u);
    EXPECT_EQ(buf.Capacity(), 4);
    EXPECT_EQ(buf.FreeSpace(), 4u);
}
