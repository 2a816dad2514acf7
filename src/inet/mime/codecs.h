// The transfer encodings of the MIME engine. Every codec reads one stream and
// writes another (codec_stream.h) and returns 0 or a code of mime_errors.h;
// it never sees whether the bytes are a file, a numbered series or memory.
// The callers create and open the streams and destroy them afterwards.
#pragma once

#include "inet/mime/codec_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::mime {

// The longest piece a codec handles at once.
inline constexpr size_t kLineBuffer = 272;

// Pieces of 2048 bytes from input to output.
int CopyStream(CodecStream& input, CodecStream& output);

// base64, 54 bytes to a line of 72 characters and CR LF. limit 0: one
// output; otherwise NextFile whenever a line leaves more than limit - 76
// bytes in the current output file.
int Base64Encode(CodecStream& input, CodecStream& output, uint64_t limit);
// Blanks, line ends and characters outside the alphabet at the ends of lines
// are skipped; a group of four may run across lines; "=" padding ends it.
int Base64Decode(CodecStream& input, CodecStream& output);

// Quoted-printable over an input in text mode: lines of at most 76
// characters with their soft-break "=", CR LF line ends. limit as above,
// checked before each piece.
int QPEncode(CodecStream& input, CodecStream& output, uint64_t limit);
// Writes a line end after every line that does not end in a soft break.
int QPDecode(CodecStream& input, CodecStream& output);

// uuencode with "begin <mode> <name>", 45 bytes a line, "`" for 0, and "`",
// "end" at the close. parts 0: one output; otherwise the output is split into
// files of about limit bytes with "Part %ud of %ud" banners.
int UUEncode(CodecStream& input, CodecStream& output, std::string_view fileName, std::string_view mode,
             uint16_t parts, uint64_t limit);
// Finds the "begin" line, opens the output and decodes the data. target:
// null writes to the base name from the begin line; an empty text receives
// that name; a folder (ending in "\" or "/") gets it appended; any other text
// is the file name. check: only well-formed data lines are decoded (split
// files with banners between them). modeOut receives the permission digits.
int UUDecode(CodecStream& input, CodecStream& output, std::string* target, bool check, std::string* modeOut);

// Form encoding: a blank as "+", "*-./0-9@A-Z_a-z" as they are, every other
// byte as "%XX".
int URLEncode(CodecStream& input, CodecStream& output);
// "+" as a blank and "%XX" as its byte, line by line; a "%" without two
// hexadecimal digits stays as it is.
int URLDecode(CodecStream& input, CodecStream& output);

// Two upper-case hexadecimal digits.
int PutHex(CodecStream& output, uint8_t byte);
// The byte of two hexadecimal digits (0-9, a-f, A-F), or -1.
int HexPair(char high, char low);

// Size estimates (64-bit: no wrap for large inputs).
uint64_t Base64EncodedSize(uint64_t n);
uint64_t Base64DecodedSize(uint64_t n);
uint64_t QPEncodedSize(uint64_t n);
uint64_t QPDecodedSize(uint64_t n);
uint64_t UUEncodedSize(uint64_t n, std::string_view fileName);
uint64_t UUDecodedSize(uint64_t n);

} // namespace orv::mime
