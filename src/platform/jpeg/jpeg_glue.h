// libjpeg plumbing shared by the decoder and the encoder: an error manager
// that returns to the caller by longjmp (libjpeg's own one calls exit()),
// a source that reads a byte string, a destination that fills a std::string,
// and the progress bridge. Internal to the codec.
#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <functional>
#include <string>
#include <string_view>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/jpeg/jpeg_codec.h"

namespace orv::jpeg_detail {

// Every libjpeg call of a codec function runs after setjmp(errors.jump); on
// an error libjpeg jumps back there with the text in errors.message. Nothing
// with a destructor may live on the stack between the setjmp and the calls.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    const char* ownText = nullptr; // set by Fail() in place of libjpeg's message
};

// Installs the error manager into a not yet created compress/decompress struct.
jpeg_error_mgr* InstallErrorManager(ErrorManager& errors);

// Stops the running libjpeg call with a text of our own.
[[noreturn]] void Fail(j_common_ptr cinfo, const char* text);

// Reads from data, which must outlive the decode. Running out of data is an
// error ("Premature end of input file"): a truncated picture is refused.
struct ByteSource {
    jpeg_source_mgr pub;
};
void InstallByteSource(j_decompress_ptr cinfo, ByteSource& source, std::string_view data);

// Appends the compressed bytes to out.
struct StringDestination {
    jpeg_destination_mgr pub;
    std::string* out = nullptr;
};
void InstallStringDestination(j_compress_ptr cinfo, StringDestination& dest, std::string& out);

// What one decode may cost: its scans and their block visits
// (JpegScanVisits), counted from the bytes before decoding when countFirst.
struct DecodeLimits {
    int maxScans = kJpegMaxScans;
    int64_t maxVisits = kJpegMaxScanWork;
    bool countFirst = true;
};

// The codec's decode within the given limits. DecodeJpeg takes the fixed
// ones; the tests check with countFirst off that libjpeg's monitor stops a
// decode at the same count.
QImage DecodeJpegWithin(std::string_view data, const JpegDecodeOptions& options, const DecodeLimits& limits,
                        std::string* error);

inline constexpr const char* kTooManyScans = "Too many scans in JPEG data";
inline constexpr const char* kTooMuchWork = "JPEG data too costly to decode (too many blocks in its scans)";

// Turns libjpeg's pass counters into a rising percentage; also stops a
// decode whose scans pass the limits (each scan may walk every block of the
// picture): the monitor is told of each scan before its data is read.
struct Progress {
    jpeg_progress_mgr pub;
    const std::function<void(int)>* callback = nullptr;
    const DecodeLimits* limits = nullptr;
    int lastPercent = -1;
    int countedScan = 0;
    int64_t visits = 0;
};
void InstallProgress(j_common_ptr cinfo, Progress& progress, const std::function<void(int)>* callback,
                     const DecodeLimits* limits);

} // namespace orv::jpeg_detail
