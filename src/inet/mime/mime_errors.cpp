/*
 * Maps each code of mime_errors.h to its fixed text.
 */
#include "inet/mime/mime_errors.h"

namespace orv::mime {

const char* ErrorText(int code)
{
    // The texts are string literals, so the returned pointer stays valid for the whole program and
    // must not be freed.
    switch (code) {
    case kShortUUFile: return "Short uuencoded file";
    case kNoUUEnd: return "The closing `end' was not found";
    case kCannotCreate: return "Can't create the file for write (illegal name ?)";
    case kCannotOpen: return "Can't open the file for read (doesn't exist?)";
    case kCannotRead: return "Can't read from file";
    case kCannotWrite: return "Can't write to file (disk full?)";
    case kNoUUFileName: return "Please supply a filename for uuencoded data";
    case kFileExists: return "File exists and `Overwrite' was set to `False'";
    case kNoSpace: return "There's not enough space in output string";
    case kNoEncodedFileName: return "Please supply a filename for the encoded data";
    case kNameTooLong: return "The given filename doesn't exist";
    case kNoMoreFiles: return "There are no more files where to read from or write to";
    case kNoUUBegin: return "The starting `begin' was not found. Is it uuencoded data?";
    case kOutOfMemory: return "Out of memory.";
    case kInvalidPartIdx: return "Invalid PartIdx";
    case kUnknownMimeType: return "Unknown MIME type";
    case kNoBoundary: return "No MIME-boundary found";
    case kNoFileGiven: return "No file given";
    case kNoTempFile: return "Could not create a temporary file to decode the data";
    case kCannotReadMessage: return "Can't read from Message file";
    case kTooManyParts: return "Too many MIME parts.";
    // Run stores this result as the error text. An empty text still counts as set, so LastError
    // then points to "" rather than returning null.
    default: return "";
    }
}

} // namespace orv::mime
