// The form gallery: a picture of every built form and page, drawn offscreen
// with fixed sample data (orvrc-gallery DIR). A form joins the gallery with
// one line in the table of gallery_forms.cpp: a lambda that fills the form
// with sample data and runs it. A modal form is pictured when its Execute
// runs it (the modal service answers Cancel); a modeless one with Grab.
#pragma once

#include "app/dialogs/quickbar.h"
#include "gui/form.h"
#include "gui/page_control.h"
#include "gui/services.h"
#include "remote/settings/config_record.h"
#include "remote/settings/diskman_record.h"
#include "remote/settings/extra1_record.h"

#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace orvgallery {

class GalleryCapture;

class GallerySample {
public:
    // The records hold the sample values.
    explicit GallerySample(GalleryCapture& capture);

    // The program folder of the run: a scratch folder (ORVRC_HOME) that the
    // sample files go to, also the current folder.
    std::string Home() const;
    std::string File(const std::string& name) const;
    void WriteFile(const std::string& name, const QByteArray& bytes) const;

    // Settings records with sample values (a host, a login, 500 ms refresh).
    orv::ConfigRecord Config;
    orv::Extra1Record Extra1;
    orv::DiskManRecord DiskMan;

    // A picture with a colour gradient and a frame, w x h.
    static QImage Picture(int width, int height);

    // Pictures a form that is shown without ShowModal: one file per page of
    // `pages` (or of the form's only page control), else one file.
    void Grab(orv::gui::TForm& form, orv::gui::TPageControl* pages = nullptr);

private:
    GalleryCapture& capture_;
};

struct GalleryEntry {
    const char* form; // the class, as the files are named
    std::function<void(GallerySample&)> show;
};

// The camera bar's main window in the gallery (and in the desktop tests that
// open the bar): nothing to drive.
struct GalleryBarHost : orv::QuickBarHost {
    void QuickBarStartAll() override {}
    void QuickBarStopAll() override {}
    void QuickBarRestore() override {}
    void QuickBarClosed() override {}
    void QuickBarExit() override {}
    void QuickBarShowMain() override {}
    void QuickBarShiftState(orv::gui::TShiftState) override {}
};

// The table of gallery_forms.cpp.
const std::vector<GalleryEntry>& GalleryForms();

// The services of a gallery run: every box answered with its default button
// (its text echoed on stderr), a modal form pictured and cancelled, the file,
// folder, font and colour dialogs cancelled, printing to pictures, nothing
// opened or started, the clock at 15 March 2023 12:00, 24-bit colour, no
// splash pause.
orv::gui::GuiServices GalleryServices(GalleryCapture& capture);

} // namespace orvgallery
