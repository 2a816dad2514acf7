// The codes of the MIME engine, its codecs and its streams, with their fixed
// texts: 1-18 from the codecs and streams, 200, and 280-287 from the engine.
#pragma once

namespace orv::mime {

enum Code : int {
    kOk = 0,
    kShortUUFile = 1,
    kNoUUEnd = 2,
    kCannotCreate = 3,
    kCannotOpen = 4,
    kCannotRead = 5,
    kCannotWrite = 6,
    kNoUUFileName = 7,
    kFileExists = 8,
    kNoSpace = 9,
    kNoEncodedFileName = 11,
    kNameTooLong = 16,
    kNoMoreFiles = 17,
    kNoUUBegin = 18,
    kOutOfMemory = 200,
    kInvalidPartIdx = 280,
    kUnknownMimeType = 281,
    kNoBoundary = 282,
    kNoFileGiven = 283,
    kBusy = 284,
    kNoTempFile = 285,
    kCannotReadMessage = 286,
    kTooManyParts = 287,
};

// A file stream's PutChar result once its Error is set.
inline constexpr int kPutCharFailed = 65535;

// The fixed text of a code; "" for codes without one (10, 12-15, 284 and any
// code not in the table).
const char* ErrorText(int code);

} // namespace orv::mime
