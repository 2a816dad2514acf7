// The password lock of the commands: EXTRA1 521 asks before any command
// ("Enter Password"), 519 before the administrator's ("Enter Administrator
// Password"); a password typed correctly is remembered until "Log Off ".
#include "main_window_fixture.h"
#include "modal_script.h"
#include "remote/settings/password_scramble.h"

using namespace orv;
using orvtest::MainWindowTest;

namespace {

// Selects the button a case clicks: Action clicks Camera Off and is counted as request 710, Admin
// clicks Alarms and is counted as request 713.
enum class Command { Action, Admin };

// One row per lock setting. The typed answers are consumed in order by the prompts, sent means the
// host logs the request exactly once, and logOffShown covers both the Log Off button and its menu
// item.
struct Case {
    const char* what;
    bool adminRequired;  // 519
    bool everything;     // 521
    const char* admin;   // stored, plain
    const char* user;
    const char* remembered; // typed correctly before (nullptr: nothing)
    Command command;        // Camera Off (action) or Alarms (administrator)
    std::vector<const char*> typed; // answers to the prompts, in order (nullptr: cancelled)
    std::vector<const char*> prompts;
    bool sent;
    bool logOffShown;
};

// Each row runs on the same connection after a log off. For "both locks, the administrator's opens
// both", 519 and 521 are set and "a" typed at "Enter Password" satisfies the administrator lock
// too, so only one prompt appears.
const Case kCases[] = {
    {"no lock", false, false, "a", "u", nullptr, Command::Action, {}, {}, true, false},
    {"no lock for the administrator either", false, false, "a", "u", nullptr, Command::Admin, {}, {}, true, false},
    {"the user's password", false, true, "a", "u", nullptr, Command::Action, {"u"}, {"Enter Password"}, true, true},
    {"the administrator's opens it too", false, true, "a", "u", nullptr, Command::Action, {"a"}, {"Enter Password"},
     true, true},
    {"a wrong one", false, true, "a", "u", nullptr, Command::Action, {"x"}, {"Enter Password"}, false, false},
    {"a cancelled prompt", false, true, "a", "u", nullptr, Command::Action, {nullptr}, {"Enter Password"}, false,
     false},
    {"remembered: no prompt", false, true, "a", "u", "u", Command::Action, {}, {}, true, true},
    {"the administrator's command", true, false, "a", "u", nullptr, Command::Admin, {"a"},
     {"Enter Administrator Password"}, true, true},
    {"the user's is not the administrator's", true, false, "a", "u", nullptr, Command::Admin, {"u"},
     {"Enter Administrator Password"}, false, false},
    {"an action needs no administrator", true, false, "a", "u", nullptr, Command::Action, {}, {}, true, false},
    {"both locks, the user's then the administrator's", true, true, "a", "u", nullptr, Command::Admin, {"u", "a"},
     {"Enter Password", "Enter Administrator Password"}, true, true},
    {"both locks, the administrator's opens both", true, true, "a", "u", nullptr, Command::Admin, {"a"},
     {"Enter Password"}, true, true},
    {"remembered user, administrator asked", true, true, "a", "u", "u", Command::Admin, {"a"},
     {"Enter Administrator Password"}, true, true},
    {"remembered administrator: no prompt", true, true, "a", "u", "a", Command::Admin, {}, {}, true, true},
};

class CommandPasswordsTest : public MainWindowTest {
protected:
    // Connected and polling: the camera's buttons are enabled once its
    // first picture reply says the host lets it be commanded.
    Torvmain& connected()
    {
        useHost(false);
        Torvmain& w = start();
        connect();
        EXPECT_TRUE(w.Connected());
        // EXPECT does not stop the test, so a timeout is reported and the cases still run on a
        // camera that may not be commandable.
        EXPECT_TRUE(orvtest::waitUntil([&] { return w.stopbtn->isEnabled(); }, 10000));
        return w;
    }
};

} // namespace

TEST_F(CommandPasswordsTest, EachLockAsksForItsPasswordAndSendsNothingOnAWrongOne)
{
    Torvmain& w = connected();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Forgets the password remembered by the previous row and hides Log Off, so every row
        // starts unlocked.
        w.LogOffAdministrator1Click(nullptr);
        w.EXTRA1.SetAdminPasswordRequired(c.adminRequired);
        w.EXTRA1.SetPasswordForEverything(c.everything);
        w.EXTRA1.SetScrambledAdminPassword(ScramblePassword(c.admin));
        w.EXTRA1.SetScrambledUserPassword(ScramblePassword(c.user));
        if (c.remembered) {
            const bool everything = c.everything;
            // Turns 521 on for this step alone, so ConfirmActionPassword prompts and stores
            // c.remembered. The row's own flag is put back afterwards.
            w.EXTRA1.SetPasswordForEverything(true);
            orvtest::ModalScript before;
            before.password(c.remembered);
            w.ConfirmActionPassword();
            w.EXTRA1.SetPasswordForEverything(everything);
        }
        // With the button up, every Admin click toggles alarms on. A row before it that sent 713
        // would otherwise leave the button down, and this click would then toggle it off instead.
        if (c.command == Command::Admin)
            w.alarmbtn->SetDown(false);
        // The request log and messages are emptied here so the checks below count only this click.
        host.clearLog();
        messages.clear();

        // The answers are queued before the click; a nullptr answer cancels its prompt instead of
        // typing.
        orvtest::ModalScript script;
        for (const char* answer : c.typed) {
            if (answer)
                script.password(answer);
            else
                script.cancelPassword();
        }
        if (c.command == Command::Action)
            w.stopbtn->Click();
        else
            w.alarmbtn->Click();

        // The prompts are compared as titles, in the order they appeared.
        EXPECT_EQ(script.prompts, std::vector<std::string>(c.prompts.begin(), c.prompts.end()));
        const int code = c.command == Command::Action ? 710 : 713;
        // A refused or cancelled password must leave the host without the request, so the count is
        // 0 rather than 1.
        EXPECT_EQ(host.countOf(code), c.sent ? 1 : 0);
        if (c.sent)
            EXPECT_TRUE(messages.empty()) << messages.front();
        else
            EXPECT_EQ(messages, std::vector<std::string>{"Incorrect Password"});
        if (c.command == Command::Admin) {
            // A refused toggle leaves the button as it was.
            EXPECT_EQ(w.alarmbtn->Down(), c.sent);
            if (c.sent)
                EXPECT_EQ(w.alarmbtn->Caption(), "Alarms On");
        }
        // Log Off is shown only after a password was accepted. A row with no lock, or a failed
        // one, keeps both controls hidden.
        EXPECT_EQ(!w.logoffbtn->isHidden(), c.logOffShown);
        EXPECT_EQ(w.LogOffAdministrator1->Visible(), c.logOffShown);
    }
}

// A password typed once serves later commands until "Log Off ", after which
// the next command asks again.
TEST_F(CommandPasswordsTest, LogOffForgetsThePassword)
{
    Torvmain& w = connected();
    w.EXTRA1.SetPasswordForEverything(true);
    w.EXTRA1.SetScrambledUserPassword(ScramblePassword("u"));
    {
        // A single queued answer: a second prompt would find nothing to answer.
        orvtest::ModalScript script;
        script.password("u");
        w.stopbtn->Click();
        w.monbtn->Click();
        // The password typed for Camera Off also serves Monitoring (707), so only one prompt
        // appears.
        EXPECT_EQ(script.prompts.size(), 1u);
    }
    EXPECT_EQ(host.countOf(710), 1);
    EXPECT_EQ(host.countOf(707), 1);
    ASSERT_FALSE(w.logoffbtn->isHidden());
    // Logging off hides both Log Off controls and empties the remembered password, checked just
    // below.
    w.logoffbtn->Click();
    EXPECT_TRUE(w.logoffbtn->isHidden());
    EXPECT_FALSE(w.LogOffAdministrator1->Visible());
    EXPECT_TRUE(w.RememberedPassword().empty());
    {
        orvtest::ModalScript script;
        script.password("u");
        w.stopbtn->Click();
        // With nothing remembered, the same command prompts again before 710 is sent a second
        // time.
        EXPECT_EQ(script.prompts, std::vector<std::string>{"Enter Password"});
    }
    EXPECT_EQ(host.countOf(710), 2);
}
