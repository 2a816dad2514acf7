// The launches of the Help menu (the shell, a second copy of the program) and
// the version check: on demand on the GUI thread with the window's HTTP
// component, and at start-up on a thread of its own whose find waits for the
// close.
#include "app/launcher/version_check.h"
#include "app/launcher/version_check_thread.h"
#include "app/main/orvmain.h"
#include "gui/services.h"
#include "inet/http/tnet_http.h"

namespace orv {

using namespace gui;

void Torvmain::ShellOpen(const std::string& path) { Services().shellOpen(path); }

void Torvmain::StartProgramCopy(const std::string& path) { Services().startProcess(path, {}); }

bool Torvmain::CheckForNewVersion(std::string& text)
{
    if (!http_) {
        http_ = std::make_unique<TnetHTTP>();
        http_->OnTransfer = [this](TnetHTTP* sender, int direction, int bytes, const std::string& piece) {
            httpTransfer(sender, direction, bytes, piece);
        };
    }
    return CheckForNewVersionWith(*http_, httpReply_, text);
}

void Torvmain::httpTransfer(TnetHTTP*, int, int, const std::string& text) { AppendVersionReply(httpReply_, text); }

std::optional<std::string> Torvmain::VersionCheckThreadProc()
{
    try {
        TnetHTTP http;
        std::string reply, text;
        http.OnTransfer = [&reply](TnetHTTP*, int, int, const std::string& piece) { AppendVersionReply(reply, piece); };
        if (CheckForNewVersionWith(http, reply, text))
            return text;
    } catch (...) {
        // A failed check at start-up is silent.
    }
    return std::nullopt;
}

void Torvmain::startVersionCheckThread()
{
    if (versionCheck_ && versionCheck_->Running())
        return;
    versionCheck_ = std::make_unique<VersionCheckThread>(&Torvmain::VersionCheckThreadProc,
                                                         [this](const std::string& text) { SetNewerVersion(text); });
    versionCheck_->Start();
}

void Torvmain::stopVersionCheckThread()
{
    // Interrupted and joined within its bound; what it has not delivered
    // by now is dropped.
    if (versionCheck_)
        versionCheck_->Stop();
}

bool Torvmain::VersionCheckRunning() const { return versionCheck_ && versionCheck_->Running(); }

} // namespace orv
