// The FTP settings handler of the main window. No menu item or control is
// wired to it: it opens "FTP Global Settings" for those who call it.
#include "app/dialogs/ftpsettingdlg.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"

namespace orv {

void Torvmain::FTPSettings1Click(QObject*)
{
    if (FormRegistry::Instance().Get<Tftpsettingdlg>().Execute(FTPSETTINGS))
        writeSettingsNow(kFtpSettingsRecord);
}

} // namespace orv
