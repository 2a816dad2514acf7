// The gallery's table: one line per form. Each lambda fills the form with
// sample data and runs it (a modal Execute is pictured and cancelled) or
// grabs it (s.Grab) when the form is shown without ShowModal.
#include "gallery.h"

#include "app/dialogs/getpwstring.h"
#include "app/dialogs/selthumbsize.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"

namespace orvgallery {

namespace {
template <class F> F& Form() { return orv::FormRegistry::Instance().Get<F>(); }
} // namespace

const std::vector<GalleryEntry>& GalleryForms()
{
    static const std::vector<GalleryEntry> forms = {
        {"Torvmain", [](GallerySample& s) { auto& f = Form<orv::Torvmain>(); f.Init(); f.resize(900, 600); s.Grab(f, f.PageControl2); }},
        {"Tselthumbsize", [](GallerySample&) { int w, h; Form<orv::Tselthumbsize>().Execute(GallerySample::Picture(320, 240), "Cam001", w, h); }},
        {"Tgetpwstring", [](GallerySample&) { Form<orv::Tgetpwstring>().AskPassword("Enter Password"); }},
    };
    return forms;
}

} // namespace orvgallery
