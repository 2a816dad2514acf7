// The gallery's table: one line per form. Each lambda fills the form with
// sample data and runs it (a modal Execute is pictured and cancelled) or
// grabs it (s.Grab) when the form is shown without ShowModal.
#include "gallery.h"

#include "app/dialogs/getpwstring.h"
#include "app/dialogs/preferences.h"
#include "app/dialogs/selthumbsize.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "remote/captions/global_caption_record.h"
#include "remote/settings/host_file_record.h"

namespace orvgallery {

namespace {
template <class F> F& Form() { return orv::FormRegistry::Instance().Get<F>(); }

// Two hosts in hosts.dat and a caption in globcap.dat.
void SampleHostsAndCaption(GallerySample& s)
{
    std::vector<orv::HostFileRecord> hosts(2);
    hosts[0].SetHostName("Front Office");
    hosts[0].SetAddress("192.168.0.20");
    hosts[0].SetPort(8888);
    hosts[0].SetUserName("operator");
    hosts[0].SetPassword("secret");
    hosts[1].SetHostName("Warehouse");
    hosts[1].SetAddress("cams.warehouse.invalid");
    hosts[1].SetPort(9000);
    orv::SaveHostFile(s.File(orv::HostFileName), hosts);
    orv::GlobalCaptionRecord caption;
    caption.SetCaptionsOn(true);
    caption.SetCaptionTemplate("<CAMNAME> <SHORTDATE> <LONGTIME>");
    caption.SetFontName("Arial");
    caption.SetFontSize(12);
    caption.SetFontColor(0x00FFFFFF);
    caption.SetBackgroundColor(0x00800000);
    orv::SaveGlobalCaptionRecord(s.File(orv::GlobalCaptionFileName), caption);
}
} // namespace

const std::vector<GalleryEntry>& GalleryForms()
{
    static const std::vector<GalleryEntry> forms = {
        {"Torvmain", [](GallerySample& s) { auto& f = Form<orv::Torvmain>(); f.Init(); f.resize(900, 600); s.Grab(f, f.PageControl2); }},
        {"Tselthumbsize", [](GallerySample&) { int w, h; Form<orv::Tselthumbsize>().Execute(GallerySample::Picture(320, 240), "Cam001", w, h); }},
        {"Tgetpwstring", [](GallerySample&) { Form<orv::Tgetpwstring>().AskPassword("Enter Password"); }},
        {"TPreferences", [](GallerySample& s) { SampleHostsAndCaption(s); Form<orv::TPreferences>().Execute(s.Config, s.Extra1, s.DiskMan, 0); }},
    };
    return forms;
}

} // namespace orvgallery
