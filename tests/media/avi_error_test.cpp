// The AVI error check: "AVI error (%8X): %s" with the code's text, the list
// variant that hands listed codes back, and the classes' own texts.
#include "media/mm_avi_error.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::media;

namespace {
// Runs the check and returns the exception's text after confirming that the exception kept the
// code; if nothing is thrown, a marker text makes the comparison fail visibly.
std::string MessageOf(avi::AviResult code)
{
    try {
        CheckAVIError(code);
    } catch (const EMMAVIError& e) {
        EXPECT_EQ(e.Code(), code);
        return e.what();
    }
    return "(nothing raised)";
}
} // namespace

TEST(AVIError, EveryCodeRaisesWithItsText)
{
    // Codes missing from the table of texts, such as 0x80044076 just past the known range, a
    // general failure code or small positive values, all read "Unknown error"; the code is printed
    // in uppercase hex right-aligned in eight columns, so 0xABC gets five spaces in front.
    const std::pair<avi::AviResult, const char*> cases[] = {
        {0x80044065, "AVI error (80044065): Unsupported"},
        {0x80044066, "AVI error (80044066): Bad format"},
        {0x80044067, "AVI error (80044067): Out of memory"},
        {0x80044068, "AVI error (80044068): Internal error"},
        {0x80044069, "AVI error (80044069): Bad flags"},
        {0x8004406A, "AVI error (8004406A): Bad parameter"},
        {0x8004406B, "AVI error (8004406B): Bad size"},
        {0x8004406C, "AVI error (8004406C): Bad handle"},
        {0x8004406D, "AVI error (8004406D): Error reading file"},
        {0x8004406E, "AVI error (8004406E): Error writing file"},
        {0x8004406F, "AVI error (8004406F): Error opening file"},
        {0x80044070, "AVI error (80044070): Compressor error"},
        {0x80044071, "AVI error (80044071): No compressor"},
        {0x80044072, "AVI error (80044072): Readonly"},
        {0x80044073, "AVI error (80044073): No data"},
        {0x80044074, "AVI error (80044074): Buffer too small"},
        {0x80044075, "AVI error (80044075): Can't compress"},
        {0x800440C6, "AVI error (800440C6): User abort"},
        {0x800440C7, "AVI error (800440C7): Error"},
        {0x80044076, "AVI error (80044076): Unknown error"},
        {0x80004005, "AVI error (80004005): Unknown error"},
        {1, "AVI error (       1): Unknown error"}, // padded to eight places
        {0xABC, "AVI error (     ABC): Unknown error"},
    };
    // Streaming the code in hex names the failing case in the test output.
    for (auto [code, text] : cases)
        EXPECT_EQ(MessageOf(code), text) << std::hex << code;
}

TEST(AVIError, SuccessPassesAndTheListVariantHandsListedCodesBack)
{
    // Zero counts as success and raises nothing.
    EXPECT_NO_THROW(CheckAVIError(0));
    const auto accepted = {avi::kErrNoData, avi::kErrBadParam, avi::kErrUnsupported};
    // Success passes through as 0 even though 0 is not in the list.
    EXPECT_EQ(CheckAVIError(0, accepted), 0u);
    EXPECT_EQ(CheckAVIError(avi::kErrNoData, accepted), avi::kErrNoData);
    EXPECT_EQ(CheckAVIError(avi::kErrUnsupported, accepted), avi::kErrUnsupported);
    // A failure that is not listed still throws.
    EXPECT_THROW(CheckAVIError(avi::kErrFileWrite, accepted), EMMAVIError);
    // An empty list accepts nothing, so even kErrNoData throws.
    EXPECT_THROW(CheckAVIError(avi::kErrNoData, {}), EMMAVIError);
}
