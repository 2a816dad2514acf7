// The SMTP client against scripted mail servers: the exact exchange and
// trail, multi-line and preliminary replies, refusals, the guards around
// the message data, and what a handler may do during an action.
#include "fakes/scripted_peer.h"
#include "inet/smtp/tnet_smtp.h"
#include "support/test_files.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orv;
using namespace orvtest;

namespace {

// Reads one byte at a time until an LF. On close it returns whatever it has, so an empty result
// means the connection closed before any byte arrived.
std::string readLine(PeerConnection& c)
{
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const std::string b = c.readExactly(1);
        if (b.empty())
            break;
        line += b;
    }
    return line;
}

// A mail server that greets, answers every command line through `answer`
// (by default 250), takes the message after DATA, and closes after QUIT.
struct ScriptedMailServer {
    std::string greeting = "220 peer ready\r\n";
    // An empty answer falls back to the default replies, and the word "close" makes the session
    // end without replying.
    std::function<std::string(const std::string& line)> answer;
    std::string received; // every byte, in order
    // Each entry is a whole message body after DATA, including its closing "\r\n.\r\n".
    std::vector<std::string> messages;
    std::unique_ptr<ScriptedPeer> peer;

    // `connections` is how many sessions the peer accepts. The session lambda captures this, so
    // the server must not be copied or moved once built.
    explicit ScriptedMailServer(int connections = 1,
                                std::function<std::string(const std::string&)> a = nullptr)
        : answer(std::move(a))
    {
        peer = std::make_unique<ScriptedPeer>([this](PeerConnection& c) { session(c); }, connections);
    }
    void session(PeerConnection& c)
    {
        c.write(greeting);
        for (;;) {
            const std::string line = readLine(c);
            if (line.empty())
                return;
            received += line;
            if (line == "DATA\r\n") {
                c.write("354 go ahead\r\n");
                std::string data;
                // The size check guards compare(), which needs at least five bytes, before looking
                // for the terminating CR LF . CR LF.
                while (data.size() < 5 || data.compare(data.size() - 5, 5, "\r\n.\r\n") != 0) {
                    const std::string more = readLine(c);
                    if (more.empty())
                        return; // closed inside the message
                    data += more;
                }
                received += data;
                messages.push_back(data);
                c.write("250 queued\r\n");
                continue;
            }
            if (line == "QUIT\r\n") {
                c.write("221 bye\r\n");
                c.waitForClose(); // the client closes first: its trail ends in order
                return;
            }
            std::string reply = answer ? answer(line) : std::string();
            if (reply.empty())
                reply = line.rfind("EHLO", 0) == 0 ? "250-peer\r\n250 HELP\r\n" : "250 ok\r\n";
            if (reply == "close")
                return;
            c.write(reply);
        }
    }
    uint16_t port() const { return peer->port(); }
};

// The component with its engine at hand, for what it does not publish.
struct TestSMTP : TnetSMTP {
    int Set(int id, const PropValue& v) { return engine_->SetProp(id, 0, v); }
    std::string Text(int id) { return PropText(engine_->GetProp(id, 0)); }
    const char* Error() { return engine_->GetLastError(); }
};

struct SmtpFixture : ::testing::Test {
    TestSMTP smtp;
    std::vector<std::string> trail;
    std::vector<std::string> errors;
    void SetUp() override
    {
        // Each trail entry is the direction number and the message; the expected trails show 0 for
        // commands, 1 for replies and 2 for status lines.
        smtp.OnPITrail = [this](TnetSMTP*, TPIDirections d, const std::string& m) {
            trail.push_back(std::to_string(d) + " " + m);
        };
        smtp.OnError = [this](TnetSMTP*, int c, const std::string& t) { errors.push_back(std::to_string(c) + " " + t); };
    }
    void aim(uint16_t port)
    {
        smtp.SetMailServer("127.0.0.1");
        smtp.SetMailPort(port);
    }
    void message(const std::string& to, const std::string& text)
    {
        smtp.SetFrom("me@example.invalid");
        smtp.SendTo() = {to};
        smtp.MessageText() = {text};
    }
    std::string run(TnetsmtpActions a)
    {
        // Turns a thrown EnetSMTP into its text, of the form "code: message", and success into "".
        try {
            smtp.SetAction(a);
            return "";
        } catch (const EnetSMTP& e) {
            return e.what();
        }
    }
};

std::string heloName()
{
    // The zeroed buffer is one byte longer than the length passed, so the name stays
    // NUL-terminated even if it is cut off.
    char name[101] = {};
    ::gethostname(name, 100);
    return name;
}

} // namespace

TEST_F(SmtpFixture, ASendIsExactlyTheseLinesAndTheTrailShowsEachOne)
{
    ScriptedMailServer server;
    aim(server.port());
    smtp.SetSubject("hi");
    message("you@example.invalid", "a");
    EXPECT_EQ(run(smtpSend), "");
    EXPECT_EQ(run(smtpDisconnect), "");
    server.peer->join();
    const std::string helo = heloName();
    // RSET goes out before MAIL FROM, and the body "a" is followed by an empty line and the
    // terminating dot.
    EXPECT_EQ(server.received, "EHLO " + helo + "\r\nRSET\r\nMAIL FROM:<me@example.invalid>\r\n"
                               "RCPT TO:<you@example.invalid>\r\nDATA\r\n"
                               "To: you@example.invalid\r\nFrom: me@example.invalid\r\nSubject: hi\r\n\r\n"
                               "a\r\n\r\n.\r\nQUIT\r\n");
    // The trail shows the message lines only as the closing "0 .", not line by line.
    const std::vector<std::string> expected{
        "2 Connecting to mail server.", "2 Connected.", "1 220 peer ready", "0 EHLO " + helo, "1 250-peer",
        "1 250 HELP", "0 RSET", "1 250 ok", "0 MAIL FROM:<me@example.invalid>", "1 250 ok",
        "0 RCPT TO:<you@example.invalid>", "1 250 ok", "0 DATA", "1 354 go ahead", "0 .", "1 250 queued",
        "0 QUIT", "1 221 bye", "2 Disconnected."};
    EXPECT_EQ(trail, expected);
    // Sending leaves the given message text unchanged.
    EXPECT_EQ(smtp.MessageText(), std::vector<std::string>{"a"});
}

// Every header field given goes out in its place; the further header lines
// (the engine's ExtraHeaders, which the component fills from its private
// list at each action) end in exactly one line end before the empty line.
TEST_F(SmtpFixture, TheHeaderBlockHoldsEveryFieldGivenThenTheFurtherHeaderLines)
{
    ScriptedMailServer server;
    aim(server.port());
    using E = netSmtpEngine;
    ASSERT_EQ(smtp.Set(E::kFrom, std::string("me@x")), 0);
    ASSERT_EQ(smtp.Set(E::kSendTo, std::string("you@x")), 0);
    ASSERT_EQ(smtp.Set(E::kCc, std::string("cc@x")), 0);
    ASSERT_EQ(smtp.Set(E::kReplyTo, std::string("reply@x")), 0);
    ASSERT_EQ(smtp.Set(E::kDate, std::string("Tue, 21 Jun 2005 10:00:00 +0000")), 0);
    // The trailing empty lines and the bare LF are cut back to one CR LF before the blank line
    // that ends the header block.
    ASSERT_EQ(smtp.Set(E::kExtraHeaders, std::string("X-One: 1\r\nX-Two: 2\r\n\r\n\n")), 0);
    ASSERT_EQ(smtp.Set(E::kMessageText, std::string("body\r\n")), 0);
    EXPECT_EQ(smtp.Set(E::kAction, int64_t{smtpSend}), 0) << smtp.Error();
    ASSERT_EQ(server.messages.size(), 1u);
    // The order is To, From, Reply-To, Date, Cc, then the further lines.
    EXPECT_EQ(server.messages[0], "To: you@x\r\nFrom: me@x\r\nReply-To: reply@x\r\n"
                                  "Date: Tue, 21 Jun 2005 10:00:00 +0000\r\nCc: cc@x\r\n"
                                  "X-One: 1\r\nX-Two: 2\r\n\r\nbody\r\n\r\n.\r\n");
    // A Cc address is also sent as a recipient.
    EXPECT_NE(server.received.find("RCPT TO:<cc@x>\r\n"), std::string::npos);

    // Clearing the headers clears the further lines too.
    EXPECT_EQ(smtp.Set(E::kAction, int64_t{smtpResetHeaders}), 0);
    EXPECT_EQ(smtp.Text(E::kExtraHeaders), "");
    EXPECT_EQ(smtp.Text(E::kReplyTo), "");
    EXPECT_EQ(smtp.Text(E::kDate), "");
    EXPECT_EQ(run(smtpDisconnect), "");
}

TEST_F(SmtpFixture, RepliesOverSeveralLines)
{
    ScriptedMailServer server(1, [](const std::string& line) -> std::string {
        if (line.rfind("EHLO", 0) == 0)
            return "500 what\r\n";
        if (line.rfind("HELO", 0) == 0)
            return "250-first\r\n250 last\r\n";
        if (line == "NOOP\r\n")
            return "150 wait\r\n151-still\r\n250 done\r\n";
        if (line == "X\r\n")
            return "1\r\n"; // too short for a code and a separator: a final line
        if (line == "Y\r\n")
            return "2\r\n";
        if (line == "Z\r\n")
            return "250-\r\n250 done\r\n"; // a continuation line with no text
        if (line.rfind("EXPN", 0) == 0)
            return "250-a@x\r\n250 b@x\r\n";
        if (line.rfind("VRFY", 0) == 0)
            return "252 Cannot VRFY, but will try\r\n";
        return {};
    });
    aim(server.port());
    // EHLO refused: HELO, whose reply has two lines.
    EXPECT_EQ(run(smtpConnect), "");
    EXPECT_EQ(trail.back(), "1 250 last");
    EXPECT_EQ(smtp.Set(netSmtpEngine::kCommand, std::string("NOOP")), 0);
    EXPECT_EQ(smtp.LastReply(), "250 done");
    // A reply of only "1" fails the command with 161, and its text becomes the error.
    EXPECT_EQ(smtp.Set(netSmtpEngine::kCommand, std::string("X")), 161);
    EXPECT_STREQ(smtp.Error(), "1");
    // A bare "2" counts as success.
    EXPECT_EQ(smtp.Set(netSmtpEngine::kCommand, std::string("Y")), 0);
    trail.clear();
    EXPECT_EQ(smtp.Set(netSmtpEngine::kCommand, std::string("Z")), 0);
    EXPECT_EQ(smtp.LastReply(), "250 done");
    EXPECT_EQ(trail, (std::vector<std::string>{"0 Z", "1 250-", "1 250 done"}));
    std::vector<std::string> expanded;
    smtp.OnExpand = [&](TnetSMTP*, const std::string& a) { expanded.push_back(a); };
    smtp.SendTo() = {"list"};
    EXPECT_EQ(run(smtpExpand), "");
    EXPECT_EQ(expanded, (std::vector<std::string>{"a@x", "b@x"}));
    smtp.SendTo() = {"someone"};
    EXPECT_EQ(run(smtpVerify), "");
    EXPECT_EQ(smtp.LastReply(), "252 Cannot VRFY, but will try");
    // After VRFY the recipient property holds the reply text without its code.
    EXPECT_EQ(smtp.Text(netSmtpEngine::kSendTo), "Cannot VRFY, but will try");
    EXPECT_EQ(run(smtpDisconnect), "");
    server.peer->join();
    const std::string helo = heloName();
    EXPECT_EQ(server.received, "EHLO " + helo + "\r\nHELO " + helo + "\r\nNOOP\r\nX\r\nY\r\nZ\r\nEXPN list\r\n"
                               "VRFY someone\r\nQUIT\r\n");
}

TEST_F(SmtpFixture, ARefusedGreetingEndsTheConnect)
{
    ScriptedMailServer server;
    server.greeting = "554 go away\r\n";
    aim(server.port());
    // A refused greeting ends the connect with 161 before EHLO is sent, and no QUIT follows.
    EXPECT_EQ(run(smtpConnect), "161: 554 go away");
    EXPECT_EQ(smtp.Text(netSmtpEngine::kLastReply), "554 go away");
    server.peer->join();
    EXPECT_EQ(server.received, ""); // no greeting of ours, and the connection was closed
}

TEST_F(SmtpFixture, RefusalsOfTheMessageAndItsRecipients)
{
    ScriptedMailServer server(1, [](const std::string& line) -> std::string {
        return line.find("refuse") != std::string::npos ? "550 No such user\r\n" : std::string();
    });
    aim(server.port());
    smtp.SetFrom("");
    smtp.SendTo() = {"a@x"};
    // The sender is checked after connecting and greeting, before any command of the send.
    EXPECT_EQ(run(smtpSend), "164: Please specify a sender (From).");
    smtp.SetFrom("me@x");
    smtp.SendTo().clear();
    EXPECT_EQ(run(smtpSend), "165: Please specify a recipient (To).");
    // Index 3 follows Connecting, Connected and the 220 greeting, so the first failed send had
    // already sent EHLO.
    EXPECT_EQ(trail.at(3), "0 EHLO " + heloName()); // connected and greeted first
    smtp.SendTo() = {"ok@a", "refuse@b"};
    // A refused To recipient aborts the send before DATA.
    EXPECT_EQ(run(smtpSend), "161: 550 No such user");
    EXPECT_TRUE(server.messages.empty());
    smtp.SendTo() = {"ok@a"};
    smtp.BCc() = {"refuse@c"};
    EXPECT_EQ(run(smtpSend), "");
    // A refused BCc recipient is only reported through OnError with 161, and the send goes on.
    EXPECT_EQ(errors, std::vector<std::string>{"161 550 No such user"});
    run(smtpDisconnect);
    server.peer->join();
    ASSERT_EQ(server.messages.size(), 1u);
    EXPECT_EQ(server.messages[0].find("refuse"), std::string::npos); // BCc is never written
}

TEST_F(SmtpFixture, AFailureInsideTheMessageClosesTheConnectionAndTheNextSendConnectsAgain)
{
    ScratchFolder folder;
    ScriptedMailServer server(2);
    aim(server.port());
    message("you@x", "text");
    // A folder opens but cannot be read: the failure comes after DATA.
    smtp.Set(netSmtpEngine::kAttachedFile, folder.path());
    // The read failure happens inside the message, so the connection is dropped and the next send
    // opens the second allowed connection.
    EXPECT_EQ(run(smtpSend).substr(0, 3), "6: ");
    smtp.Set(netSmtpEngine::kAttachedFile, std::string());
    EXPECT_EQ(run(smtpSend), "");
    // A missing file is found before anything of the send goes out.
    smtp.Set(netSmtpEngine::kAttachedFile, folder.file("missing"));
    trail.clear();
    // The 302 comes with no trail lines at all: no connect and no command.
    EXPECT_EQ(run(smtpSend), "302: Can't open file for reading.");
    EXPECT_TRUE(trail.empty());
    run(smtpDisconnect);
    server.peer->join();
    EXPECT_EQ(server.peer->accepted(), 2);
    ASSERT_EQ(server.messages.size(), 1u); // the first one never ended with "."
}

TEST_F(SmtpFixture, IdleFromAHandlerStopsTheSendWith301AndTheNextOneReconnects)
{
    ScriptedMailServer server(2);
    aim(server.port());
    message("you@x", "text");
    std::string nested;
    smtp.OnTransfer = [&](TnetSMTP* s, int) {
        try {
            // Any action started from inside a running one is refused with 166.
            s->SetAction(smtpSend);
        } catch (const EnetSMTP& e) {
            nested = e.what();
        }
        // Idle stops the running send, which then fails with 301. A Connect issued right after is
        // still refused, because the send has not yet unwound.
        s->SetAction(smtpIdle);
        try {
            s->SetAction(smtpConnect);
        } catch (const EnetSMTP& e) {
            nested += std::string(" / ") + e.what();
        }
    };
    EXPECT_EQ(run(smtpSend), "301: Interrupted.");
    EXPECT_EQ(nested, "166: Busy performing current action. / 166: Busy performing current action.");
    smtp.OnTransfer = nullptr;
    smtp.SetAction(smtpIdle); // nothing runs: nothing is left pending
    EXPECT_EQ(run(smtpSend), "");
    run(smtpDisconnect);
    server.peer->join();
    EXPECT_EQ(server.peer->accepted(), 2);
    EXPECT_EQ(server.messages.size(), 1u);
}

TEST_F(SmtpFixture, AServerThatStopsAnsweringEndsByTimeOutOrByItsClose)
{
    // Each pass builds its own one-connection server. The answer lambda reads `how` by reference,
    // and the server lives only within the pass.
    for (const std::string how : {"silence", "close"}) {
        ScriptedMailServer server(1, [&](const std::string& line) -> std::string {
            if (line == "RSET\r\n") {
                if (how == "close")
                    return "close";
                usleep(1500 * 1000); // longer than the time-out
            }
            return {};
        });
        aim(server.port());
        // 300 is shorter than the server's 1.5 s pause. In the close case the time-out is 0, so
        // only the server's close ends the wait.
        smtp.SetTimeout(how == "silence" ? 300 : 0);
        message("you@x", "text");
        EXPECT_EQ(run(smtpSend), "301: Interrupted.") << how;
        // A reply may still come: the connection is not used again.
        EXPECT_EQ(trail.back(), "2 Disconnected.") << how;
        smtp.SetTimeout(0);
        EXPECT_EQ(run(smtpDisconnect), "") << how;
    }
}

TEST_F(SmtpFixture, NoLineBreakEverReachesACommand)
{
    ScriptedMailServer server;
    aim(server.port());
    // A long display name folds when stored; the sender line stays one line.
    smtp.SetFrom(std::string(80, 'N') + " Name Here <me@x>");
    smtp.SendTo() = {std::string(75, 'r') + " more@x"};
    smtp.MessageText() = {"."};
    EXPECT_EQ(run(smtpSend), "");
    // The stored From is folded with CR LF TAB, while MAIL FROM carries only the address inside
    // the angle brackets.
    EXPECT_NE(smtp.From().find("\r\n\t"), std::string::npos);
    smtp.SendTo() = {"x"};
    // A command holding a line break is refused with 303 and never sent.
    EXPECT_EQ(smtp.Set(netSmtpEngine::kCommand, std::string("NOOP\r\nQUIT")), 303);
    run(smtpDisconnect);
    server.peer->join();
    EXPECT_NE(server.received.find("\r\nMAIL FROM:<me@x>\r\nRCPT TO:<" + std::string(75, 'r') + " more@x>\r\n"),
              std::string::npos);
    EXPECT_NE(server.received.find("\r\n\r\n..\r\n\r\n.\r\n"), std::string::npos); // stuffed on the wire
    EXPECT_EQ(smtp.MessageText(), std::vector<std::string>{"."});                   // kept as given
    EXPECT_EQ(server.received.find("NOOP"), std::string::npos);
}

TEST_F(SmtpFixture, ResetDisconnectAndBusy)
{
    smtp.SetFrom("me@x");
    smtp.SendTo() = {"a@x"};
    smtp.Cc() = {"b@x"};
    smtp.BCc() = {"c@x"};
    smtp.MessageText() = {"t"};
    EXPECT_EQ(run(smtpResetHeaders), "");
    EXPECT_TRUE(smtp.SendTo().empty());
    EXPECT_TRUE(smtp.Cc().empty());
    EXPECT_TRUE(smtp.BCc().empty());
    EXPECT_TRUE(smtp.MessageText().empty());
    EXPECT_EQ(smtp.From(), "");
    // Not connected: nothing to say, no connection made.
    smtp.SetMailServer("127.0.0.1");
    // Nothing listens on closedPort(), so the connect is refused; that error reaches the caller as
    // 10061 and OnError as 162.
    smtp.SetMailPort(closedPort());
    EXPECT_EQ(run(smtpDisconnect), "");
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(run(smtpConnect), "10061: [10061] Connection refused");
    EXPECT_EQ(errors, std::vector<std::string>{"162 Failed to connect: [10061] Connection refused"});
    // Setting kLastReply is refused with -1.
    EXPECT_EQ(smtp.Set(netSmtpEngine::kLastReply, std::string("x")), -1);
}

TEST_F(SmtpFixture, AHandlerMayDestroyTheComponentDuringASend)
{
    ScriptedMailServer server;
    auto* s = new TnetSMTP;
    s->SetMailServer("127.0.0.1");
    s->SetMailPort(server.port());
    s->SetFrom("me@x");
    s->SendTo() = {"you@x"};
    bool destroyed = false;
    s->OnPITrail = [&](TnetSMTP* self, TPIDirections d, const std::string& m) {
        // The component is deleted when the 354 reply arrives, in the middle of the send.
        if (d == piReply && m.rfind("354", 0) == 0) {
            delete self;
            destroyed = true;
        }
    };
    s->SetAction(smtpSend); // returns once the send has stopped; nothing is touched after
    EXPECT_TRUE(destroyed);
    server.peer->join();
    // The message never ended with ".", so the server recorded none.
    EXPECT_TRUE(server.messages.empty());
}

TEST_F(SmtpFixture, TheTerminalSendsUseTheirOwnVerbs)
{
    ScriptedMailServer server;
    aim(server.port());
    message("you@x", "t");
    const std::pair<TnetsmtpActions, const char*> cases[] = {
        {smtpSendToTerminalAndEmail, "SAML"}, {smtpSendToTerminalOrEmail, "SOML"}, {smtpSendToTerminalOnly, "SEND"}};
    for (auto [action, verb] : cases) {
        smtp.SendTo() = {"you@x"};
        EXPECT_EQ(run(action), "") << verb;
    }
    run(smtpDisconnect);
    server.peer->join();
    for (auto [action, verb] : cases)
        EXPECT_NE(server.received.find(std::string("\r\n") + verb + " FROM:<me@example.invalid>\r\nRCPT TO:<you@x>\r\n"),
                  std::string::npos)
            << verb;
    EXPECT_EQ(server.messages.size(), 3u);
}
