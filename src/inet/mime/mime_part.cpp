/*
 * Holds the transfer-encoding table and the per-extension defaults, and fills a MimePart's type,
 * encoding and names from either an attached file's name or its bytes. ApplyFileDefaults and
 * ApplyDataDefaults both end by calling RebuildHeaders, so the header block matches the fields
 * they set. A caller that changes those fields directly must call RebuildHeaders itself.
 * LookUpEncoding matches parsed header values against the same table text that RebuildHeaders
 * writes.
 */
#include "inet/mime/mime_part.h"

#include "platform/text/latin1_case.h"

namespace orv::mime {

namespace {

// Indexed by the Encoding values 0 to 5. Each text already carries CR LF, so RebuildHeaders
// appends it as the end of the header line.
const char* const kEncodingTexts[kEncodingCount] = {
    "7bit\r\n", "quoted-printable\r\n", "base64\r\n", "8bit\r\n", "binary\r\n", "unknown\r\n",
};

struct ExtensionDefault {
    const char* extension;
    uint32_t encoding;
    const char* contentType;
};
// Compared without regard to case, and the first matching row wins. An extension not listed keeps
// base64 and application/octet-stream.
const ExtensionDefault kExtensions[] = {
    {"htm", kQuotedPrintable, "text/html"}, {"txt", kQuotedPrintable, "text/plain"},
    {"jpg", kBase64, "image/jpg"},           {"gif", kBase64, "image/gif"},
    {"bmp", kBase64, "image/bmp"},           {"exe", kBase64, "application/octet-stream"},
};

} // namespace

// Index 5 ("unknown") still has a text; kUnknownEncoding (6) and above give null.
const char* EncodingText(uint32_t encoding) { return encoding < kEncodingCount ? kEncodingTexts[encoding] : nullptr; }

uint32_t LookUpEncoding(std::string_view value)
{
    for (uint32_t i = 0; i < kEncodingCount; ++i) {
        const std::string_view text = kEncodingTexts[i];
        // A prefix match: "BASE64" equals the first 6 characters of "base64\r\n", giving 2. A
        // value that ends in CR LF matches too, and "b" finds base64 as the first entry starting
        // with it.
        if (value.size() <= text.size() && Latin1EqualsIgnoreCase(value, text.substr(0, value.size())))
            return i;
    }
    return kUnknownEncoding;
}

void RebuildHeaders(MimePart& p)
{
    std::string h;
    if (!p.contentType.empty()) {
        h += "Content-Type: " + p.contentType;
        if (!p.name.empty())
            h += "; name=\"" + p.name + "\"";
        // The attribute text is appended verbatim after "; ".
        h += p.contentTypeAttr.empty() ? "\r\n" : "; " + p.contentTypeAttr + "\r\n";
    }
    if (!p.contentDisposition.empty()) {
        h += "Content-Disposition: " + p.contentDisposition;
        if (!p.name.empty())
            h += "; name=\"" + p.name + "\"";
        if (!p.filename.empty())
            h += "; filename=\"" + p.filename + "\"";
        h += p.contentDispositionAttr.empty() ? "\r\n" : "; " + p.contentDispositionAttr + "\r\n";
    }
    // An encoding outside the table (a parse's "unknown") has no line.
    if (const char* encoding = EncodingText(p.encoding))
        h += std::string("Content-Transfer-Encoding: ") + encoding;
    p.headers = std::move(h);
}

void ApplyFileDefaults(MimePart& p, const std::string& fileName)
{
    // Both separators are searched, so "C:\dir\a.JPG" gives the base "a.JPG", which matches the
    // jpg row as image/jpg with base64.
    const size_t slash = fileName.find_last_of("\\/");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    p.encoding = kBase64;
    p.contentType = "application/octet-stream";
    // The dot is searched in the base name only, so a dot in a folder name is never taken.
    // "x.tar.gz" yields "gz", which keeps the defaults, and so does a name with no dot.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos) {
        const std::string extension = base.substr(dot + 1);
        for (const auto& row : kExtensions) {
            if (Latin1EqualsIgnoreCase(extension, row.extension)) {
                p.encoding = row.encoding;
                p.contentType = row.contentType;
                break;
            }
        }
    }
    p.name = base;
    p.contentDisposition = "attachment";
    p.filename = base;
    RebuildHeaders(p);
}

void ApplyDataDefaults(MimePart& p, std::string_view bytes)
{
    // Callers that pass zero-terminated text keep getting text: a final zero
    // byte is not examined; every other byte is.
    if (!bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    bool binary = false, del = false;
    for (char ch : bytes) {
        // Read as signed char, so bytes 128 to 255 are negative and pass the c < 32 test: 0xE9
        // becomes -23 and marks the data binary.
        const auto c = static_cast<signed char>(ch);
        if (c < 32 && c != '\r' && c != '\n' && c != '\t') {
            binary = true;
            break;
        }
        del |= c == 127;
    }
    if (binary) {
        p.encoding = kBase64;
        p.contentType = "application/octet-stream";
    } else {
        // A DEL with no control byte chooses quoted-printable. Printable text, tabs and line ends,
        // or empty bytes, give 7bit.
        p.encoding = del ? kQuotedPrintable : k7Bit;
        p.contentType = "text/plain";
    }
    RebuildHeaders(p);
}

} // namespace orv::mime
