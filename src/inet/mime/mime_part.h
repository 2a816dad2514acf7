// One part of a MIME message: its type, name and transfer encoding, where
// its encoded body lies in a parsed message, and its data (a file or bytes),
// with the header block that composition writes before it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv::mime {

// Indexes of the transfer-encoding table; a parse gives kUnknownEncoding for
// an encoding it does not know.
enum Encoding : uint32_t {
    k7Bit = 0,
    kQuotedPrintable = 1,
    kBase64 = 2,
    k8Bit = 3,
    kBinary = 4,
    kUnknown = 5,
    kUnknownEncoding = 6,
};
inline constexpr uint32_t kEncodingCount = 6;

// The table text of an encoding, with its CR LF ("7bit\r\n"); null above 5.
const char* EncodingText(uint32_t encoding);
// The first table entry whose text starts with value (without regard to
// case); kUnknownEncoding when none does. An empty value gives 7bit.
uint32_t LookUpEncoding(std::string_view value);

struct MimePart {
    uint32_t encoding = k7Bit; // PartEncoding
    uint64_t size = 0;         // PartSize: the data's length, or the decoded size estimate
    uint64_t bodyOffset = 0;   // where the encoded body lies in the parsed message
    uint64_t bodyLength = 0;
    std::string contentType, contentTypeAttr;
    std::string contentDisposition, contentDispositionAttr;
    std::string file;                        // the attached file, or the file of the decoded data
    std::shared_ptr<const std::string> data; // the attached bytes, or the decoded bytes
    std::string filename, name;
    std::string headers; // PartHeaders: each line ends in CR LF

    bool hasData() const { return data && !data->empty(); }
};

// Rebuilds part.headers from its type, disposition, names and encoding.
void RebuildHeaders(MimePart& part);

// The defaults of an attached file: by the extension of its base name (the
// text after the last "\" or "/"), and name, filename and disposition.
void ApplyFileDefaults(MimePart& part, const std::string& fileName);
// The defaults of attached bytes: text/plain (7bit or quoted-printable) or
// application/octet-stream (base64).
void ApplyDataDefaults(MimePart& part, std::string_view bytes);

} // namespace orv::mime
