/*
 * Lists every form the program creates at start-up and fixes the order in which they are made.
 * Each line asks the registry to create one form class, so the order of the lines is the order of
 * creation. Adding a form means adding both its header above and a line here.
 */
#include "app/program/startup_forms.h"

#include "app/main/orvmain.h"
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/addheadedit.h"
#include "app/dialogs/advancedcam.h"
#include "app/dialogs/alarm_schedule.h"
#include "app/dialogs/alarmedit.h"
#include "app/dialogs/changerefresh.h"
#include "app/dialogs/checknew.h"
#include "app/dialogs/createdirdlg.h"
#include "app/dialogs/debuggetmsg.h"
#include "app/dialogs/defcamtype.h"
#include "app/dialogs/extraedit.h"
#include "app/dialogs/ftpsettingdlg.h"
#include "app/dialogs/getdatetime.h"
#include "app/dialogs/getperiod.h"
#include "app/dialogs/getpwstring.h"
#include "app/dialogs/globalsave.h"
#include "app/dialogs/imageproc.h"
#include "app/dialogs/joinmail.h"
#include "app/dialogs/ledcolors.h"
#include "app/dialogs/loadingwc.h"
#include "app/dialogs/loadprog.h"
#include "app/dialogs/maskedit.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/mjpproperties.h"
#include "app/dialogs/motionsettings.h"
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/patrol_schedule_edit.h"
#include "app/dialogs/percamftpdlg.h"
#include "app/dialogs/preferences.h"
#include "app/dialogs/printstatus.h"
#include "app/dialogs/progress.h"
#include "app/dialogs/proxysetup.h"
#include "app/dialogs/ptz.h"
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/quenseldir.h"
#include "app/dialogs/schedule_edit.h"
#include "app/dialogs/selectenabled.h"
#include "app/dialogs/selectsave.h"
#include "app/dialogs/selectwebcam.h"
#include "app/dialogs/selthumbsize.h"
#include "app/dialogs/showtextfile.h"
#include "app/dialogs/slistedit.h"
#include "app/dialogs/splash1.h"
#include "app/dialogs/userdefined.h"
#include "app/dialogs/waitdownload.h"
#include "app/dialogs/waitform.h"

namespace orv {

// Torvmain's creation code runs before any form below it exists. So code that runs when the main
// window is created cannot reach the splash window or any dialog listed after it. Moving a form
// above the main window changes what exists at that moment.
void CreateStartupFormsInOrder(FormRegistry& forms)
{
    forms.Create<Torvmain>();
    // The splash, wait and loading forms come straight after the main window, ahead of the
    // dialogs. Any code that uses them while the later forms are still being created depends on
    // this position.
    forms.Create<Tsplash1>();
    forms.Create<Twaitform>();
    forms.Create<Tloadprog>();
    forms.Create<Tloadingwc>();
    forms.Create<Timageproc>();
    forms.Create<Taddheadedit>();
    forms.Create<Tselthumbsize>();
    forms.Create<Tadvancedcam>();
    forms.Create<Tdefcamtype>();
    forms.Create<Tschedule_edit>();
    forms.Create<tquenseldir>();
    forms.Create<Tcreatedirdlg>();
    forms.Create<Tmjpegplayer>();
    forms.Create<Tpagesetup>();
    forms.Create<Tprintstatus>();
    forms.Create<Tmjpproperties>();
    forms.Create<Tmaskedit>();
    forms.Create<Tuserdefined>();
    forms.Create<Textraedit>();
    forms.Create<Talarm_schedule>();
    forms.Create<Tprogress>();
    forms.Create<Tgetpwstring>();
    forms.Create<Talarmedit>();
    forms.Create<TAboutBox>();
    forms.Create<Tproxysetup>();
    forms.Create<TPreferences>();
    forms.Create<Tshowtextfile>();
    forms.Create<Tselectwebcam>();
    forms.Create<Tselectenabled>();
    forms.Create<Twaitdownload>();
    forms.Create<Tslistedit>();
    forms.Create<Tchecknew>();
    forms.Create<Tmotionsettings>();
    forms.Create<TGlobalsave>();
    forms.Create<Tdebuggetmsg>();
    forms.Create<Tledcolors>();
    forms.Create<Tjoinmail>();
    forms.Create<Tchangerefresh>();
    forms.Create<Tselectsave>();
    forms.Create<Tptz>();
    forms.Create<Tptzctl>();
    forms.Create<Tgetperiod>();
    forms.Create<Tgetdatetime>();
    forms.Create<Tftpsettingdlg>();
    forms.Create<Tpercamftpdlg>();
    // The last form listed is the last one created. A form added after it exists only once all the
    // others do, and each type named here needs its header included above.
    forms.Create<Tpatrol_schedule_edit>();
}

} // namespace orv
