// uudecode: the begin line names the output; only its base name is ever
// written, so a message cannot place a file outside the folder chosen.
#include "inet/mime/codec_file_stream.h"
#include "inet/mime/codec_results.h"
#include "inet/mime/codecs.h"

#include <cstring>

namespace orv::mime {

namespace {

constexpr size_t kMaxBeginPiece = 270;
constexpr size_t kMaxDataPiece = 271;
constexpr size_t kMaxModeDigits = 4;

struct BeginLine {
    std::string mode;
    std::string name; // the base name
};

// "begin <mode> <name>": the mode field runs to the first blank and gives
// its digits 0-7 (at most 4); the name is the rest, after the last "/" or "\".
BeginLine parseBegin(const char* piece, size_t n)
{
    // Trailing CR, LF and blanks are trimmed, but never into the six characters of "begin ".
    while (n > 6 && (piece[n - 1] == '\r' || piece[n - 1] == '\n' || piece[n - 1] == ' '))
        --n;
    std::string_view rest(piece + 6, n - 6);
    BeginLine b;
    size_t i = 0;
    // Characters other than 0-7 are skipped and digits past the fourth are dropped: "0644x" gives
    // "0644". The name starts after the blanks, so "../d\x.bin" gives "x.bin".
    for (; i < rest.size() && rest[i] != ' '; ++i)
        if (rest[i] >= '0' && rest[i] <= '7' && b.mode.size() < kMaxModeDigits)
            b.mode += rest[i];
    while (i < rest.size() && rest[i] == ' ')
        ++i;
    std::string_view name = rest.substr(i);
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    b.name = name;
    return b;
}

// An empty name, "." or ".." would name a folder rather than a new file, so UUDecode refuses them.
bool usableName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

bool isEndLine(const char* piece, size_t n)
{
    while (n > 0 && (piece[n - 1] == '\r' || piece[n - 1] == '\n' || piece[n - 1] == ' '))
        --n;
    return n == 3 && std::memcmp(piece, "end", 3) == 0;
}

// The six-bit value of a character: "!" gives 1 and "M" gives 45. "`" (96) masks to 0, the same as
// a blank.
unsigned lengthOf(char c) { return static_cast<unsigned>(static_cast<uint8_t>(c) - 32) & 63; }

// A line as strict checking accepts it: its length matches its length
// character and it holds only the uuencode characters.
bool wellFormed(const char* piece, size_t n, unsigned count, bool shorterSeen)
{
    // A line of count bytes holds a length character, four characters per three-byte group and a
    // newline: count 45 needs 4*15+2 = 62. A zero-count line after a shorter line is let through
    // even when its length differs.
    const bool lengthFits = n == 4 * ((count + 2) / 3) + 2 && piece[0] != ' ';
    if (!lengthFits && !(count == 0 && shorterSeen))
        return false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = static_cast<uint8_t>(piece[i]);
        // Only characters 32 to 96 and the newline pass, so a CR rejects the line.
        if ((c < 32 || c > 96) && c != '\n')
            return false;
    }
    return true;
}

// The count bytes of a data line; characters missing from a short line are 0.
size_t decodeLine(const char* piece, size_t n, unsigned count, uint8_t* out)
{
    auto value = [&](size_t i) -> unsigned { return i < n ? lengthOf(piece[i]) : 0; };
    size_t o = 0;
    // Each four characters from index 1 give three bytes; bytes past count in the last group are
    // discarded.
    for (size_t i = 1; o < count; i += 4) {
        const unsigned c0 = value(i), c1 = value(i + 1), c2 = value(i + 2), c3 = value(i + 3);
        const uint8_t b[3] = {static_cast<uint8_t>(c0 << 2 | c1 >> 4), static_cast<uint8_t>(c1 << 4 | c2 >> 2),
                              static_cast<uint8_t>(c2 << 6 | c3)};
        for (size_t k = 0; k < 3 && o < count; ++k)
            out[o++] = b[k];
    }
    return o;
}

} // namespace

int UUDecode(CodecStream& input, CodecStream& output, std::string* target, bool check, std::string* modeOut)
{
    input.Active = true;
    char piece[kLineBuffer];
    size_t n;
    // Every line before the first one starting with "begin " is skipped.
    do
        n = input.ReadLine(piece, kMaxBeginPiece);
    while (n > 0 && std::strncmp(piece, "begin ", 6) != 0);
    if (n == 0)
        return EndRun(input, FirstFailure({TakeInputError(input), kNoUUBegin}));

    const BeginLine begin = parseBegin(piece, n);
    std::string name;
    // With no target, an empty one or a folder ending in a slash, the begin line's base name is
    // used, appended to the folder when there is one. Any other target is used as given, and the
    // begin name is ignored.
    if (!target || target->empty() || target->back() == '\\' || target->back() == '/') {
        if (!usableName(begin.name))
            return EndRun(input, kCannotCreate);
        if (target)
            *target += begin.name;
        name = target ? *target : begin.name;
    } else {
        name = *target;
    }
    // Capped at CodecFileStream::kMaxName, and the capped name is what the caller gets back in
    // target.
    if (name.size() > CodecFileStream::kMaxName)
        name.resize(CodecFileStream::kMaxName);
    if (target)
        *target = name;
    // The size hint comes from the whole input's Total and is clamped to 32 bits for Open.
    const uint64_t size = UUDecodedSize(input.Total);
    if (const int r = output.Open(name, Access::Write, true, size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size)))
        return EndRun(input, r);
    if (modeOut)
        *modeOut = begin.mode;

    // count is six bits, at most 63, so 64 bytes always hold one line.
    uint8_t bytes[64];
    size_t firstLength = 0;
    bool shorterSeen = false;
    // Stays kShortUUFile when the input ends with neither a zero-count line nor an end line.
    int result = kShortUUFile;
    while ((n = input.ReadLine(piece, kMaxDataPiece)) > 0) {
        const unsigned count = lengthOf(piece[0]);
        const bool end = isEndLine(piece, n);
        // Without check, every line is decoded. With check, a malformed line is skipped, but it is
        // still tested as the end line below.
        if (!check || wellFormed(piece, n, count, shorterSeen)) {
            // The first accepted line sets the reference length. A later shorter line (normally
            // the last data line) sets shorterSeen, which lets the following zero-count line pass
            // wellFormed.
            if (firstLength == 0)
                firstLength = n;
            else if (n < firstLength)
                shorterSeen = true;
            if (output.Write({reinterpret_cast<char*>(bytes), decodeLine(piece, n, count, bytes)})) {
                // A write failure clears result, so the error comes from output.TakeError instead.
                result = 0;
                break;
            }
            if (count == 0) {
                // After the zero-count line, one more line of any content must follow; if the
                // input ends there, the result is kNoUUEnd.
                result = input.ReadLine(piece, kMaxDataPiece) > 0 ? 0 : kNoUUEnd;
                break;
            }
        }
        // The end line stops decoding even when check rejected it.
        if (end) {
            result = 0;
            break;
        }
    }
    const int out = output.TakeError();
    const int in = TakeInputError(input);
    return EndRun(input, FirstFailure({result, out, in}));
}

} // namespace orv::mime
