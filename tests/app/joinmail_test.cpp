// The mailing-list dialog: the address checks, the mail each choice sends
// (to a real mail server, tests/fakes/smtp_peer.py), the sender's exact
// command, and a failed send that leaves the dialog open for another try.
#include "app/dialogs/joinmail.h"
#include "app/form_registry.h"
#include "fakes/peer_process.h"
#include "fakes/scripted_peer.h"
#include "gui/cursor.h"
#include "modal_script.h"
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace orv;
using namespace orvtest;

namespace {

class JoinMailTest : public ::testing::Test {
protected:
    // Destroys every registered form after each test, so no dialog, and no mail connection it
    // holds, outlives the test that used it.
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    Tjoinmail& dialog() { return FormRegistry::Instance().Get<Tjoinmail>(); }

    // One modal run: the address and comment typed, then "Send" pressed;
    // the step leaves the dialog as the user would find it.
    std::function<int(Tjoinmail&)> sendWith(const std::string& address, const std::string& comment)
    {
        // Captures address and comment by value because the step runs later, inside Execute's
        // modal loop. It captures this to fill afterSend, and returns mrCancel so the modal run
        // ends once the step has looked.
        return [this, address, comment](Tjoinmail& f) {
            f.EmailEdit->SetText(address);
            f.CommentMemo->SetText(comment);
            f.SendBtn->Click();
            // Snapshot taken right after Click returns and before mrCancel closes the dialog.
            // mrNone shows Send left it open; the cursor and label show whether the busy state was
            // undone.
            afterSend = {f.ModalResult(), gui::ScreenCursor(), f.WaitLabel->isVisibleTo(&f)};
            return int(gui::mrCancel);
        };
    }

    // The defaults are the opposite of what a good send leaves (-1, hourglass, label shown), so a
    // step that never ran fails all three checks.
    struct AfterSend {
        int modalResult = -1;
        gui::TCursor cursor = gui::TCursor::crHourGlass;
        bool waitShown = true;
    } afterSend;
};

std::string Head(const std::string& from, const std::string& subject)
{
    return "To: mailinglist@orvalen.invalid\r\nFrom: " + from + "\r\nSubject: " + subject + "\r\nReply-To: " + from +
           "\r\n\r\n";
}

} // namespace

TEST_F(JoinMailTest, RealPeerEachChoiceSendsItsSubjectFromTheTypedAddress)
{
    ORV_REQUIRE_PEER("aiosmtpd");
    ScratchFolder folder;
    SmtpServerPeer server(folder.file("mails.jsonl"));
    // A port of 0 means the peer did not start; without this guard the sends would go nowhere.
    ASSERT_NE(server.port(), 0);
    // Scoped, so the dialog uses this server only until the test ends.
    ScopedEnv mailServer("ORVRC_MAIL_SERVER", "127.0.0.1:" + std::to_string(server.port()));
    const std::pair<int, std::string> modes[] = {
        {Tjoinmail::JoinList, "ORVRCMSG Subscribe"},
        {Tjoinmail::LeaveList, "ORVRCMSG UnSubscribe"},
        {Tjoinmail::JustComment, "ORVRCMSG Comment"},
    };
    // Each mode gets a fresh script and one run of the dialog. The server keeps the mails in
    // arrival order, so mails[i] below pairs with modes[i].
    for (const auto& [mode, subject] : modes) {
        ModalScript script;
        // LF line ends must arrive as CRLF, and a line starting with "." must arrive as typed, not
        // taken for the end of the data.
        script.then<Tjoinmail>(sendWith("user@example.invalid", "Hello\n.x\nlast line"));
        dialog().Execute(mode);
        EXPECT_EQ(script.boxes, std::vector<std::string>{LoadResString(msg::RequestSentOk)}) << subject;
        EXPECT_EQ(afterSend.modalResult, gui::mrNone); // the dialog stayed open
        EXPECT_EQ(afterSend.cursor, gui::TCursor::crDefault);
        EXPECT_FALSE(afterSend.waitShown);
        EXPECT_EQ(dialog().Smtp().Action(), smtpIdle);
        EXPECT_EQ(dialog().Smtp().Timeout(), kOnlineTimeoutMs);
    }
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mails[i].mailFrom, "user@example.invalid");
        EXPECT_EQ(mails[i].rcptTos, std::vector<std::string>{"mailinglist@orvalen.invalid"});
        // rfind at position 0 is a starts-with test, so anything the server appends after the body
        // does not matter.
        EXPECT_EQ(mails[i].content.rfind(Head("user@example.invalid", modes[i].second) + "Hello\r\n.x\r\nlast line\r\n", 0),
                  0u)
            << mails[i].content;
    }
}

TEST_F(JoinMailTest, RealPeerAnEmptyCommentSendsAnEmptyBody)
{
    ORV_REQUIRE_PEER("aiosmtpd");
    ScratchFolder folder;
    SmtpServerPeer server(folder.file("mails.jsonl"));
    ASSERT_NE(server.port(), 0);
    ScopedEnv mailServer("ORVRC_MAIL_SERVER", "127.0.0.1:" + std::to_string(server.port()));
    ModalScript script;
    script.then<Tjoinmail>(sendWith("me@example.invalid", ""));
    dialog().Execute(Tjoinmail::JustComment);
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string head = Head("me@example.invalid", "ORVRCMSG Comment");
    ASSERT_EQ(mails[0].content.rfind(head, 0), 0u) << mails[0].content;
    // Past the headers, only CR and LF may follow (or nothing at all), so an empty comment adds no
    // text.
    EXPECT_EQ(mails[0].content.find_first_not_of("\r\n", head.size()), std::string::npos) << mails[0].content;
}

TEST_F(JoinMailTest, AnEmptyAddressOrOneWithoutAnAtSignIsRefusedAndTheAddressBoxGetsTheFocus)
{
    // The tests' mail server is a closed port: a check that let an address
    // through would end in the failure text.
    for (const auto& [address, text] : std::vector<std::pair<std::string, std::string>>{
             {"", LoadResString(msg::EnterYourEmailAddress)}, {"abc", LoadResString(msg::EnterValidEmailAddress)}}) {
        ModalScript script;
        script.then<Tjoinmail>([&](Tjoinmail& f) {
            // Focus starts on the comment box, so the focus check below proves the refusal moved
            // it to the address box.
            f.CommentMemo->setFocus();
            f.EmailEdit->SetText(address);
            f.SendBtn->Click();
            EXPECT_EQ(f.focusWidget(), f.EmailEdit) << address;
            EXPECT_EQ(f.ModalResult(), gui::mrNone);
            return int(gui::mrCancel);
        });
        dialog().Execute(Tjoinmail::JoinList);
        EXPECT_EQ(script.boxes, std::vector<std::string>{text}) << address;
    }
}

// A lone "@" passes the check and goes out as the sender; the server's own
// lines show the exact commands.
TEST_F(JoinMailTest, ALoneAtSignIsSentAsTheSender)
{
    std::mutex mutex;
    std::vector<std::string> commands;
    ScriptedPeer server([&](PeerConnection& c) {
        c.write("220 ready\r\n");
        std::string pending;
        bool inData = false;
        // Reads until readSome returns nothing: the client closed, or 60 s passed without data.
        for (std::string more; !(more = c.readSome(60000)).empty();) {
            pending += more;
            // Splits complete CRLF lines off the front; a partial line stays in pending until more
            // arrives.
            for (size_t eol; (eol = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 2);
                // Lines of the mail body are not recorded. The lone "." ends the body and gets the
                // 250 reply.
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        c.write("250 queued\r\n");
                    }
                    continue;
                }
                {
                    // The handler runs on the peer's thread, while the test reads commands
                    // afterwards.
                    std::lock_guard lock(mutex);
                    commands.push_back(line);
                }
                if (line == "DATA") {
                    inData = true;
                    c.write("354 go ahead\r\n");
                } else {
                    c.write("250 ok\r\n");
                }
            }
        }
    });
    ScopedEnv mailServer("ORVRC_MAIL_SERVER", "127.0.0.1:" + std::to_string(server.port()));
    ModalScript script;
    script.then<Tjoinmail>(sendWith("@", ""));
    dialog().Execute(Tjoinmail::JoinList);
    EXPECT_EQ(script.boxes, std::vector<std::string>{LoadResString(msg::RequestSentOk)});
    FormRegistry::Instance().DestroyAll(); // the connection goes: the server ends
    server.join();
    std::lock_guard lock(mutex);
    const std::vector<std::string> sent(commands.begin() + 1, commands.end()); // after the greeting's reply
    // No QUIT appears: after DATA the client sends nothing more before the forms are destroyed.
    EXPECT_EQ(sent, (std::vector<std::string>{"RSET", "MAIL FROM:<@>", "RCPT TO:<mailinglist@orvalen.invalid>", "DATA"}));
}

// A send that fails (the tests' closed port) says so and keeps the dialog
// open; the next try, with a server there, goes out.
TEST_F(JoinMailTest, RealPeerAFailedSendSaysSoAndTheNextTrySends)
{
    ORV_REQUIRE_PEER("aiosmtpd");
    ScratchFolder folder;
    SmtpServerPeer server(folder.file("mails.jsonl"));
    ASSERT_NE(server.port(), 0);
    // No ScopedEnv yet, so the first click goes to the tests' closed port and must fail.
    ModalScript script;
    bool labelShownDuringSend = false;
    gui::TCursor cursorDuringSend = gui::TCursor::crDefault;
    script.then<Tjoinmail>([&](Tjoinmail& f) {
        f.EmailEdit->SetText("user@example.invalid");
        f.SendBtn->Click();
        EXPECT_EQ(f.ModalResult(), gui::mrNone);
        EXPECT_EQ(gui::ScreenCursor(), gui::TCursor::crDefault);
        EXPECT_FALSE(f.WaitLabel->isVisibleTo(&f));
        // Set only inside the step, so it covers the second click and is undone when the step
        // returns.
        ScopedEnv mailServer("ORVRC_MAIL_SERVER", "127.0.0.1:" + std::to_string(server.port()));
        // The trail callback fires during the exchange itself, which makes it the one place where
        // the label and hourglass of a running send can be seen.
        f.Smtp().OnPITrail = [&](TnetSMTP*, TPIDirections, const std::string&) {
            labelShownDuringSend = f.WaitLabel->isVisibleTo(&f);
            cursorDuringSend = gui::ScreenCursor();
        };
        f.SendBtn->Click();
        return int(gui::mrCancel);
    });
    dialog().Execute(Tjoinmail::JustComment);
    // Order matters: the failure box from the first click, then the success box from the second.
    EXPECT_EQ(script.boxes, (std::vector<std::string>{LoadResString(msg::UnableToSendRequest),
                                                      LoadResString(msg::RequestSentOk)}));
    EXPECT_TRUE(labelShownDuringSend);
    EXPECT_EQ(cursorDuringSend, gui::TCursor::crHourGlass);
    // Only one mail arrives, so the failed try reached no server.
    ASSERT_EQ(server.mails().size(), 1u);
    EXPECT_EQ(server.mails()[0].mailFrom, "user@example.invalid");
}
