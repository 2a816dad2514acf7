/*
 * Checks the message table that LoadResString reads through a MessageRef. The tests cover the
 * exact text for each listed id, an empty text for ids outside the table, the ids carried by the
 * named msg constants, agreement between the file helpers' constants and the table, and product
 * addresses kept on the reserved ".invalid" domain. Every comparison uses EXPECT with the id
 * streamed after it, so one wrong entry is reported by id and the remaining cases still run.
 */
#include "platform/files/ensure_directory.h"
#include "platform/files/long_path.h"
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orv {
namespace {

// One expected entry: the id to load and the text it must equal byte for byte, so a lost blank at
// either end or a dropped quote fails the comparison.
struct TextCase {
    std::uint16_t id;
    const char* text;
};

// Texts whose blanks and quotes are easy to lose.
const TextCase kExactTexts[] = {
    // leading blank
    {65159, " fps"},
    {65160, " KB"},
    {65190, " Display"},
    {65264, " (Stretch)"},
    {65295, " (Fit)"},
    {65306, " does not exist"},
    {65307, " : file not found"},
    // trailing blank
    {65112, "Connect Failure : code was "},
    {65136, "A newer version is Orvalen Remote Control  is now available : "},
    {65175, "Extracting File "},
    {65177, "Processing frame "},
    {65192, "Print of "},
    {65227, "Error creating directory "},
    {65229, "Frame Time "},
    {65235, "There was a problem setting the directory "},
    {65240, "Orvalen Remote Control started at "},
    {65252, "Saving Frame "},
    {65254, "Error creating directory : "},
    {65294, "Failed to delete "},
    {65310, "The file "},
    // blanks at both ends
    {65165, " OFPS "},
    {65280, " of "},
    {65292, " No valid link defined -- Use the Edit camera dialog to define a link. "},
    // double quotes inside, and the stray one at the end of 65114
    {65091, "There are no remote hosts currently defined; click \"New\" to create a new host"},
    {65114, "Click \"Configure\" to define Orvalen Remote Host details\""},
    {65155, "Unmatched \"<\" in caption"},
    {65224, "Are you sure that you want to delete \""},
    // kept as the program has always shown them
    {65150, "To many clients"},
    {65119, "No current camera..Please connect and select a camera"},
    {65166, "Z20050620"},
    // the ends of the table and the host status texts
    {65088, "Error writing to"},
    {65311, "Please enter some text to find"},
    {65123, "Comm error #1 - failed to connect"},
    {65141, "Authorization Failure - check username and/or password"},
};

// Each case loads through a MessageRef built from the raw id, which tests the table itself rather
// than the named constants.
TEST(MessageTable, TextsLoadExactlyWithTheirBlanksAndQuotes)
{
    for (const TextCase& c : kExactTexts)
        EXPECT_EQ(LoadResString(MessageRef{c.id}), c.text) << "id " << c.id;
}

// 0, 1 and 65535 sit at the extremes of the id range, 65087 and 65312 lie just outside the table's
// ends (65088 and 65311), and the rest fall in gaps between known ids, such as 65093 between 65091
// and 65112. Every one must give the empty string.
TEST(MessageTable, UnknownIdGivesEmptyText)
{
    for (std::uint16_t id : {0, 1, 65087, 65093, 65103, 65117, 65147, 65267, 65296, 65305, 65312, 65535})
        EXPECT_EQ(LoadResString(MessageRef{id}), "") << "id " << id;
}

TEST(MessageTable, NamedConstantsCarryTheirIds)
{
    // These are static_asserts, so the ids must be compile-time constants, and a wrong id stops
    // the build instead of failing at run time.
    static_assert(msg::ErrorWritingTo.id == 65088);
    static_assert(msg::ConnectFailureCodeWas.id == 65112);
    static_assert(msg::UnknownError.id == 65140);
    static_assert(msg::ErrorCreatingDirectoryColon.id == 65254);
    static_assert(msg::StartedAt.id == 65240);
    static_assert(msg::EnterTextToFind.id == 65311);
    // These two are loaded through their constants, so the constant and the table entry must agree
    // on the text as well as on the id.
    EXPECT_EQ(LoadResString(msg::TooManyClients), "To many clients");
    EXPECT_EQ(LoadResString(msg::VersionTag), "Z20050620");
}

// The file helpers below the table raise and report the table's own texts.
TEST(MessageTable, FileHelpersUseTheTablesTexts)
{
    // The helper constants are compared with the table texts, so changing a table text without
    // changing the helper constant, or the reverse, fails here.
    EXPECT_EQ(LoadResString(msg::ErrorCreatingDirectoryColon), kErrorCreatingDirectory);
    EXPECT_EQ(LoadResString(msg::ErrorInFindFirst), kErrorInFindFirst);
}

// The product's own addresses must never lead to a real server.
TEST(MessageTable, ProductAddressesUseTheReservedDomain)
{
    // Seven address entries; each loaded text must contain ".invalid" somewhere, and the failure
    // message shows the id and the whole text.
    const MessageRef addresses[] = {msg::VisitWebSiteForNewVersion, msg::DownloadPageAddress, msg::VersionFileAddress,
                                    msg::MailingListAddress,        msg::UnableToSendRequest, msg::HomePageAddress,
                                    msg::WhatsNewPageAddress};
    for (MessageRef m : addresses) {
        const std::string text = LoadResString(m);
        EXPECT_NE(text.find(".invalid"), std::string::npos) << "id " << m.id << ": " << text;
    }
    // Beyond the domain check, the version file must keep its file name, and the request failure
    // text must keep its exact opening before the address.
    EXPECT_TRUE(LoadResString(msg::VersionFileAddress).ends_with("/orvrcver.txt"));
    EXPECT_TRUE(LoadResString(msg::UnableToSendRequest)
                    .starts_with("Unable to send your request and comments. Make sure that you are connected to the "
                                 "Internet. If you still have problems please mail us directly on "));
    // The mail server constant is checked on its own because it is not a table entry.
    EXPECT_TRUE(std::string_view(kMailServer).ends_with(".invalid"));
}

} // namespace
} // namespace orv
