// The SMTP client against a real mail server (aiosmtpd, tests/fakes/smtp_peer.py).
#include "fakes/peer_process.h"
#include "inet/smtp/smtp_text.h"
#include "inet/smtp/tnet_smtp.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// Each test builds its own scratch folder, mail server and client. The server exists only after
// start(), so until then server is null and the client has no server or port.
struct SmtpRealPeer : ::testing::Test {
    ScratchFolder folder;
    std::unique_ptr<SmtpServerPeer> server;
    TnetSMTP smtp;

    // Tests call this through ASSERT_NO_FATAL_FAILURE because the ASSERT inside can only leave
    // this helper. A port of 0 means the peer never came up, and the test must stop before
    // sending. refuseEhlo is handed to the peer for the HELO fallback test.
    void start(bool refuseEhlo = false)
    {
        server = std::make_unique<SmtpServerPeer>(folder.file("mails.jsonl"), refuseEhlo);
        ASSERT_NE(server->port(), 0) << "the mail server did not start";
        smtp.SetMailServer("127.0.0.1");
        smtp.SetMailPort(server->port());
        smtp.SetTimeout(30000);
    }
    void SetUp() override { ORV_REQUIRE_PEER("aiosmtpd"); }
    void TearDown() override
    {
        // The handlers of a test may point at its locals.
        smtp.OnPITrail = nullptr;
        smtp.OnError = nullptr;
        // Disconnect errors are swallowed, so a test whose connection failed or never opened still
        // tears down without an exception escaping TearDown.
        try {
            smtp.SetAction(smtpDisconnect);
        } catch (const EnetSMTP&) {
        }
    }
    // A completed action gives "" and a thrown EnetSMTP gives its message. Each test can then
    // compare the outcome, code and server reply included, with one EXPECT_EQ.
    std::string run(TnetsmtpActions a)
    {
        try {
            smtp.SetAction(a);
            return "";
        } catch (const EnetSMTP& e) {
            return e.what();
        }
    }
    static std::string hostName()
    {
        // The buffer is zeroed and gethostname gets one byte less than its size, so the result
        // stays terminated even if the name is cut. It is the name the client is expected to
        // announce in EHLO and HELO.
        char name[101] = {};
        ::gethostname(name, 100);
        return name;
    }
};

} // namespace

TEST_F(SmtpRealPeer, AMailingListRequestArrivesAsSent)
{
    ASSERT_NO_FATAL_FAILURE(start());
    smtp.SetSubject("ORVRCMSG Subscribe");
    smtp.SendTo().clear();
    smtp.SendTo().push_back("list@orvalen.invalid");
    smtp.SetFrom("user@example.invalid");
    smtp.SetReplyTo("user@example.invalid");
    // The ".x" line reaches the stored content unchanged. The empty last line leaves the content
    // ending in one CRLF more than the three lines alone give.
    smtp.MessageText() = {"Please add me.", ".x", ""};
    EXPECT_EQ(run(smtpSend), "");
    const auto mails = server->mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].helo, hostName());
    EXPECT_EQ(mails[0].mailFrom, "user@example.invalid");
    EXPECT_EQ(mails[0].rcptTos, std::vector<std::string>{"list@orvalen.invalid"});
    // The headers come in the order To, From, Subject, Reply-To, then the blank line that starts
    // the body.
    EXPECT_EQ(mails[0].content, "To: list@orvalen.invalid\r\nFrom: user@example.invalid\r\n"
                                "Subject: ORVRCMSG Subscribe\r\nReply-To: user@example.invalid\r\n\r\n"
                                "Please add me.\r\n.x\r\n\r\n\r\n");
}

TEST_F(SmtpRealPeer, ARefusedRecipientStopsTheSendUnlessItIsBlindCopied)
{
    ASSERT_NO_FATAL_FAILURE(start());
    smtp.SetFrom("me@example.invalid");
    smtp.SendTo() = {"ok@a", "refuse@b"};
    // A refused To recipient fails the whole send with the reply text after code 161, and no mail
    // reaches the server.
    EXPECT_EQ(run(smtpSend), "161: 550 No such user");
    EXPECT_TRUE(server->mails().empty());

    std::vector<std::string> errors;
    // With OnError set, the refused blind-copy recipient is reported there with the same code and
    // text instead of being thrown. The mail still goes to the accepted recipient.
    smtp.OnError = [&](TnetSMTP*, int c, const std::string& t) { errors.push_back(std::to_string(c) + " " + t); };
    smtp.SendTo() = {"ok@a"};
    smtp.BCc() = {"refuse@b"};
    EXPECT_EQ(run(smtpSend), "");
    EXPECT_EQ(errors, std::vector<std::string>{"161 550 No such user"});
    const auto mails = server->mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcptTos, std::vector<std::string>{"ok@a"});
}

TEST_F(SmtpRealPeer, TwoSendsOnOneConnectionAndAFoldedListOfThirty)
{
    ASSERT_NO_FATAL_FAILURE(start());
    int connects = 0;
    // Counting "Connected." status lines shows that the second send reuses the first connection.
    smtp.OnPITrail = [&](TnetSMTP*, TPIDirections d, const std::string& m) {
        connects += d == piStatus && m == "Connected.";
    };
    smtp.SetFrom("me@example.invalid");
    smtp.SendTo() = {"first@a"};
    smtp.MessageText() = {"one"};
    EXPECT_EQ(run(smtpSend), "");
    std::vector<std::string> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back("member" + std::to_string(i) + "@example.invalid");
    smtp.SendTo() = thirty;
    smtp.MessageText() = {"two"};
    EXPECT_EQ(run(smtpSend), "");
    EXPECT_EQ(connects, 1);
    const auto mails = server->mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].rcptTos, thirty);
    // The To: header went out folded; unfolded it names the same thirty.
    const std::string& content = mails[1].content;
    // To: is the first header, so its value runs from offset 4, just past "To: ", up to the CRLF
    // before From:.
    const std::string to = content.substr(4, content.find("\r\nFrom: ") - 4);
    // A fold is CRLF plus a tab, and thirty addresses make a value long enough to need at least
    // one.
    EXPECT_NE(to.find("\r\n\t"), std::string::npos);
    EXPECT_EQ(ScanAddressList(to), thirty);
}

TEST_F(SmtpRealPeer, AServerThatRefusesEhloIsGreetedWithHelo)
{
    ASSERT_NO_FATAL_FAILURE(start(true));
    std::vector<std::string> trail;
    // Only commands are kept, so trail holds the greeting sequence in the order it was sent.
    smtp.OnPITrail = [&](TnetSMTP*, TPIDirections d, const std::string& m) {
        if (d == piCommand)
            trail.push_back(m);
    };
    smtp.SetFrom("me@example.invalid");
    smtp.SendTo() = {"you@a"};
    EXPECT_EQ(run(smtpSend), "");
    ASSERT_GE(trail.size(), 2u);
    // The client tries EHLO first and, after the refusal, greets again with HELO. The server
    // records that HELO name.
    EXPECT_EQ(trail[0], "EHLO " + hostName());
    EXPECT_EQ(trail[1], "HELO " + hostName());
    const auto mails = server->mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].helo, hostName());
}
