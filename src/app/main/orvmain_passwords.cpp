// The program's own password lock: the start-up check, the action check
// (EXTRA1 521) and the administrator check (EXTRA1 519) that guard the
// commands, and "Log Off ". A password typed correctly is remembered, in its
// scrambled form, until "Log Off ".
#include "app/dialogs/getpwstring.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "remote/messages/messages.h"
#include "remote/settings/password_scramble.h"

#include <stdexcept>

namespace orv {

using namespace gui;

namespace {
// A scrambled password that opens the window's locks: the stored user
// password, or the administrator's when one is set (an unset one opens
// nothing, else a cancelled prompt would let anyone in).
bool KnownPassword(const Extra1Record& extra1, const std::string& scrambled)
{
    const std::string admin = extra1.ScrambledAdminPassword();
    return (!scrambled.empty() && scrambled == admin) || scrambled == extra1.ScrambledUserPassword();
}

// Asks with the password box; the answer's scrambled form.
std::string AskScrambled(MessageRef prompt)
{
    return ScramblePassword(FormRegistry::Instance().Get<Tgetpwstring>().AskPassword(LoadResString(prompt)));
}

[[noreturn]] void IncorrectPassword() { throw std::runtime_error(LoadResString(msg::IncorrectPassword)); }
} // namespace

void Torvmain::showLogOffControls(bool visible)
{
    LogOffAdministrator1->SetVisible(visible);
    logoffbtn->setVisible(visible);
}

void Torvmain::confirmPassword(bool required)
{
    if (!required || KnownPassword(EXTRA1, rememberedPassword_))
        return;
    rememberedPassword_ = AskScrambled(msg::EnterPassword);
    if (!KnownPassword(EXTRA1, rememberedPassword_))
        IncorrectPassword();
    showLogOffControls(true);
}

void Torvmain::ConfirmStartupPassword() { confirmPassword(EXTRA1.UserPasswordRequired()); }

void Torvmain::ConfirmActionPassword() { confirmPassword(EXTRA1.PasswordForEverything()); }

void Torvmain::ConfirmAdminPassword()
{
    ConfirmActionPassword();
    if (!EXTRA1.AdminPasswordRequired() || rememberedPassword_ == EXTRA1.ScrambledAdminPassword())
        return;
    rememberedPassword_ = AskScrambled(msg::EnterAdministratorPassword);
    if (rememberedPassword_ != EXTRA1.ScrambledAdminPassword())
        IncorrectPassword();
    showLogOffControls(true);
}

void Torvmain::LogOffAdministrator1Click(QObject*)
{
    rememberedPassword_.clear();
    showLogOffControls(false);
}

} // namespace orv
