// The Help menu's commands on the main window: the user manual and a second
// window through the launcher thread, the About box, the mailing-list
// dialog in its three modes, the action password before the version check
// and the mailing list, and the new-version dialog over Debian's web server.
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/checknew.h"
#include "app/dialogs/getpwstring.h"
#include "app/dialogs/joinmail.h"
#include "app/launcher/launcher_thread.h"
#include "fakes/peer_process.h"
#include "fakes/scripted_peer.h"
#include "main_window_fixture.h"
#include "remote/messages/messages.h"
#include "remote/settings/password_scramble.h"
#include "support/test_files.h"

#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <sys/socket.h>

using namespace orv;
using namespace orvtest;

namespace {

// The fixture swaps the shell-open and process-start services for recorders and keeps them
// installed until TearDown.
class HelpCommands : public MainWindowTest {
protected:
    // What the launcher threads hand to the shell and to the process starter.
    struct Launches {
        // The launcher threads append from their own threads, so both lists are guarded by this
        // mutex.
        std::mutex mutex;
        std::vector<std::string> opened, started;
    };

    void SetUp() override
    {
        MainWindowTest::SetUp();
        gui::GuiServices s;
        // Each lambda holds its own shared_ptr to the Launches, so the record lives as long as the
        // lambda does.
        s.shellOpen = [l = launches_](const std::string& target) {
            std::lock_guard lock(l->mutex);
            l->opened.push_back(target);
            return true;
        };
        s.startProcess = [l = launches_](const std::string& program, const std::vector<std::string>& args) {
            std::lock_guard lock(l->mutex);
            // Only whether arguments were passed is recorded, not what they were.
            l->started.push_back(program + (args.empty() ? "" : " with arguments"));
            return true;
        };
        recorder_ = std::make_unique<gui::ScopedServices>(s);
    }
    void TearDown() override
    {
        // Launcher threads are waited for before the recorders are dropped, so every launch is
        // recorded and none comes after.
        EXPECT_TRUE(tddestdthread::WaitForAll(30000));
        recorder_.reset();
        MainWindowTest::TearDown();
    }

    std::vector<std::string> opened() const
    {
        // The list is copied out under the lock.
        std::lock_guard lock(launches_->mutex);
        return launches_->opened;
    }
    std::vector<std::string> started() const
    {
        std::lock_guard lock(launches_->mutex);
        return launches_->started;
    }

    // The modal forms run, by class, each answered with Cancel.
    void recordModalForms()
    {
        modalAnswer = [this](gui::TForm& form) {
            modalForms.push_back(typeid(form).name());
            if (auto* mail = dynamic_cast<Tjoinmail*>(&form))
                modes.push_back(mail->JoinRadio->Checked() ? 1 : mail->LeaveRadio->Checked() ? 2
                                                             : mail->CommentRadio->Checked() ? 3
                                                                                             : 0);
            return int(gui::mrCancel);
        };
    }

    std::vector<std::string> modalForms;
    std::vector<int> modes; // the mailing-list dialog's choice at each run

private:
    std::shared_ptr<Launches> launches_ = std::make_shared<Launches>();
    std::unique_ptr<gui::ScopedServices> recorder_;
};

} // namespace

TEST_F(HelpCommands, TheUserManualOpensWhenItIsThereAndIsReportedWhenNot)
{
    Torvmain& w = start(false);
    const std::string manual = home.file("userman.pdf");
    w.Contents1Click(nullptr);
    // The message gives the path followed by " -  : file not found".
    EXPECT_EQ(messages, std::vector<std::string>{manual + " -  : file not found"});
    // Waiting here shows that no open was handed to a thread either.
    EXPECT_TRUE(tddestdthread::WaitForAll(30000));
    EXPECT_TRUE(opened().empty());

    // Any file at that name is enough; its content is only a PDF header.
    ASSERT_TRUE(writeFile(manual, "%PDF-1.4\n"));
    w.Contents1Click(nullptr);
    ASSERT_TRUE(tddestdthread::WaitForAll(30000));
    EXPECT_EQ(opened(), std::vector<std::string>{manual});
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(HelpCommands, EachNewRemoteControlWindowStartsTheProgramFileAgain)
{
    Torvmain& w = start(false);
    w.NewRemoteControlWindow1Click(nullptr);
    w.NewRemoteControlWindow1Click(nullptr);
    ASSERT_TRUE(tddestdthread::WaitForAll(30000));
    // Both clicks start the program running now, that is, this test binary.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    EXPECT_EQ(started(), (std::vector<std::string>{program, program}));
    EXPECT_TRUE(opened().empty());
}

TEST_F(HelpCommands, AboutOpensTheAboutBoxAndTheMailingListCommandsOpenTheirMode)
{
    Torvmain& w = start(false);
    recordModalForms();
    w.About1Click(nullptr);
    // The three mailing-list commands open the same Tjoinmail with a different radio checked; the
    // modes come out 1, 2, 3.
    w.JoinMailingList1Click(nullptr);
    w.Leavemailinglist1Click(nullptr);
    w.Sendusacomment1Click(nullptr);
    EXPECT_EQ(modalForms, (std::vector<std::string>{typeid(TAboutBox).name(), typeid(Tjoinmail).name(),
                                                    typeid(Tjoinmail).name(), typeid(Tjoinmail).name()}));
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3}));
}

TEST_F(HelpCommands, TheActionPasswordComesBeforeTheVersionCheckAndTheMailingList)
{
    editExtra1([](Extra1Record& r) {
        r.SetPasswordForEverything(true);
        // A password is now needed for every action, and the user password is "letmein".
        r.SetScrambledUserPassword(ScramblePassword("letmein"));
    });
    Torvmain& w = start(false);
    std::string typed = "wrong";
    int prompts = 0;
    // Password prompts are answered with whatever typed holds; any other form is recorded and
    // cancelled.
    modalAnswer = [&](gui::TForm& form) {
        if (auto* prompt = dynamic_cast<Tgetpwstring*>(&form)) {
            ++prompts;
            prompt->Edit1->SetText(typed);
            return int(gui::mrOk);
        }
        modalForms.push_back(typeid(form).name());
        return int(gui::mrCancel);
    };
    const std::vector<std::pair<const char*, void (Torvmain::*)(QObject*)>> commands = {
        {"check", &Torvmain::Checkfornewversion1Click},
        {"join", &Torvmain::JoinMailingList1Click},
        {"leave", &Torvmain::Leavemailinglist1Click},
        {"comment", &Torvmain::Sendusacomment1Click},
    };
    // Each command must end by throwing "Incorrect Password" after its prompt; returning normally
    // counts as a failure.
    for (const auto& [name, command] : commands) {
        try {
            (w.*command)(nullptr);
            ADD_FAILURE() << name << " ran without the password";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Incorrect Password") << name;
        }
    }
    // That is one prompt for each of the four commands.
    EXPECT_EQ(prompts, 4);
    EXPECT_TRUE(modalForms.empty());
    // The version dialog either was never made or is not shown.
    const Tchecknew* check = FormRegistry::Instance().Find<Tchecknew>();
    EXPECT_TRUE(!check || !check->isVisible());

    // The right password opens the dialog, and is not asked again.
    typed = "letmein";
    w.JoinMailingList1Click(nullptr);
    w.Sendusacomment1Click(nullptr);
    EXPECT_EQ(prompts, 5);
    EXPECT_EQ(modalForms, (std::vector<std::string>{typeid(Tjoinmail).name(), typeid(Tjoinmail).name()}));
}

namespace {
struct DialogState {
    std::string label1, label2;
    bool closeEnabled = false, downloadShown = false, shown = false;
};
DialogState StateOf(const Tchecknew& d)
{
    // isVisibleTo(&d) reads the button's own shown state relative to the dialog, so it holds even
    // when the dialog itself is hidden.
    return {d.Label1->Caption(), d.Label2->Caption(), d.CloseBtn->isEnabled(), d.DownloadBtn->isVisibleTo(&d),
            d.isVisible()};
}
} // namespace

TEST_F(HelpCommands, RealPeerTheVersionDialogSaysWhatTheWebServerAnnounces)
{
    ORV_REQUIRE_PEER("http.server");
    ScratchFolder site;
    HttpServerPeer web(site.path());
    ASSERT_NE(web.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(web.port()) + "/";
    // With the configuration's version check off, the only checks are those of the menu command.
    editConfig([](ConfigRecord& c) { c.SetNoVersionCheck(true); });
    Torvmain& w = start(false);
    struct Case {
        std::string content; // the version file ("" = none on the server)
        std::string url;     // "" = the tests' closed port
        std::string label1, label2;
        bool download;
    };
    const std::string newer = LoadResString(msg::NewerVersionAvailable);
    const std::string latest = LoadResString(msg::LatestVersionInstalled);
    const std::string problem = LoadResString(msg::ProblemGettingVersionInfo);
    // Going by the cases: 20050621 counts as newer and 20050620 as installed; label2 carries the
    // server's text only when it is newer; markup, a missing file and no server all give the
    // problem text.
    const Case cases[] = {
        {"20050621 Version 2.1\r\n", base + "orvrcver.txt", newer, "20050621 Version 2.1\r\n", true},
        {"20050620\r\n", base + "orvrcver.txt", latest, "", false},
        {"2005", base + "orvrcver.txt", latest, "", false},
        {"<html>20050621</html>", base + "orvrcver.txt", problem, "", false},
        {"", base + "missing.txt", problem, "", false},
        {"", "", problem, "", false},
    };
    for (const Case& c : cases) {
        // The site keeps the last version file written; the cases without content rely on their
        // URL, not on the file being gone.
        if (!c.content.empty()) {
            ASSERT_TRUE(writeFile(site.file("orvrcver.txt"), c.content));
        }
        std::optional<ScopedEnv> url;
        if (!c.url.empty())
            url.emplace("ORVRC_VERSION_URL", c.url);
        // The state is read right after the call, so the check has ended by the time the command
        // returns.
        w.Checkfornewversion1Click(nullptr);
        Tchecknew& dialog = FormRegistry::Instance().Get<Tchecknew>();
        const DialogState s = StateOf(dialog);
        EXPECT_EQ(s.label1, c.label1) << c.content << c.url;
        EXPECT_EQ(s.label2, c.label2) << c.content << c.url;
        EXPECT_EQ(s.downloadShown, c.download) << c.content << c.url;
        EXPECT_TRUE(s.closeEnabled);
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(dialog.Caption(), "Orvalen  Remote Control - New Version Check");
        if (c.download) {
            // Download opens the download page through the shell service.
            dialog.DownloadBtn->Click();
            EXPECT_EQ(opened(), std::vector<std::string>{LoadResString(msg::DownloadPageAddress)});
        }
        // Close only hides the dialog; the same form is fetched again for the next case.
        dialog.CloseBtn->Click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(messages.empty());
}

// While the server holds its answer, the dialog is up and says it checks,
// "Close" is off and "Download Page..." hidden; the menu command again
// starts no second check.
TEST_F(HelpCommands, WhileTheVersionDialogChecksItCannotBeClosed)
{
    // asked is set once the request has arrived; answer releases the reply.
    std::atomic<bool> asked{false}, answer{false};
    ScriptedPeer server([&](PeerConnection& c) {
        std::string request;
        // The peer reads up to the end of the HTTP headers; if the client closes first, it ends
        // without replying.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const std::string more = c.readSome(60000);
            if (more.empty())
                return;
            request += more;
        }
        asked = true;
        while (!answer)
            QThread::msleep(5);
        c.write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n20050621\r\n");
        ::shutdown(c.fd(), SHUT_WR);
        c.waitForClose(60000);
    });
    ScopedEnv url("ORVRC_VERSION_URL", "http://127.0.0.1:" + std::to_string(server.port()) + "/orvrcver.txt");
    // The server takes one connection: the dialog's.
    editConfig([](ConfigRecord& c) { c.SetNoVersionCheck(true); });
    Torvmain& w = start(false);
    std::optional<DialogState> during;
    QTimer watch;
    // The timer must fire while the command below is still checking, which is how the state during
    // the check is caught.
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // This acts only once, and only after the request has arrived.
        if (!asked || during)
            return;
        Tchecknew& dialog = FormRegistry::Instance().Get<Tchecknew>();
        during = StateOf(dialog);
        dialog.CloseBtn->Click(); // off: nothing happens
        // A second command during the check must open no connection, as accepted() == 1 later
        // shows.
        w.Checkfornewversion1Click(nullptr);
        answer = true;
    });
    watch.start();
    w.Checkfornewversion1Click(nullptr);
    watch.stop();
    // The reply is released again in case the watch never ran, so the peer can finish and join
    // returns.
    answer = true;
    server.join();
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->label1, LoadResString(msg::CheckingForNewerVersion));
    EXPECT_FALSE(during->closeEnabled);
    EXPECT_FALSE(during->downloadShown);
    EXPECT_TRUE(during->shown);
    const DialogState after = StateOf(FormRegistry::Instance().Get<Tchecknew>());
    EXPECT_EQ(after.label1, LoadResString(msg::NewerVersionAvailable));
    EXPECT_EQ(after.label2, "20050621\r\n");
    EXPECT_TRUE(after.closeEnabled);
    EXPECT_TRUE(after.downloadShown);
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_TRUE(messages.empty());
}

// The Help menu's items run the commands; a refused password ends its
// command with the message, through the application's handler.
TEST_F(HelpCommands, TheHelpMenuItemsRunTheirCommands)
{
    editExtra1([](Extra1Record& r) {
        r.SetPasswordForEverything(true);
        r.SetScrambledUserPassword(ScramblePassword("letmein"));
    });
    Torvmain& w = start(false);
    recordModalForms();
    EXPECT_EQ(w.Help1->Caption(), "&Help");
    w.Contents1->Click();
    // Contents, About and the new window run without a prompt: before Join, the only recorded form
    // is the About box.
    EXPECT_EQ(messages, std::vector<std::string>{home.file("userman.pdf") + " -  : file not found"});
    w.About1->Click();
    w.NewRemoteControlWindow1->Click();
    ASSERT_TRUE(tddestdthread::WaitForAll(30000));
    EXPECT_EQ(started().size(), 1u);
    // From here the password prompt is cancelled.
    modalAnswer = [this](gui::TForm& form) {
        modalForms.push_back(typeid(form).name());
        return int(gui::mrCancel); // the password prompt cancelled
    };
    w.JoinMailingList1->Click();
    EXPECT_EQ(modalForms, (std::vector<std::string>{typeid(TAboutBox).name(), typeid(Tgetpwstring).name()}));
    // The refusal reaches the user as a message, so Click returns normally.
    EXPECT_EQ(messages.back(), "Incorrect Password");
}
