// The gallery's sample data and its pictures of forms shown without
// ShowModal (orvrc-gallery and the desktop tests that open its forms).
#include "gallery.h"
#include "gallery_capture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace orvgallery {

// orvrc-gallery builds one sample per entry, so whatever an entry changes here is gone by the next
// entry.
GallerySample::GallerySample(GalleryCapture& capture) : capture_(capture)
{
    Config.SetSelectedHostName("Front Office");
    Config.SetHostAddress("192.168.0.20");
    Config.SetHostPort(8888);
    Config.SetUserName("operator");
    Config.SetPassword("secret");
    Config.SetRefreshInterval(500);
    Config.SetAutoConnect(true);
    Config.SetNoVersionCheck(true); // the main window's start reaches out to nobody
}

// Home is simply the current folder, so it depends on the caller having set that folder, as
// orvrc-gallery does.
std::string GallerySample::Home() const { return QDir::currentPath().toStdString(); }

std::string GallerySample::File(const std::string& name) const { return Home() + "/" + name; }

void GallerySample::WriteFile(const std::string& name, const QByteArray& bytes) const
{
    QFile file(QString::fromStdString(File(name)));
    // It throws if the file cannot be opened or if fewer bytes are written than given.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the sample file " + File(name));
}

QImage GallerySample::Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 128));
    QPainter p(&picture);
    p.setPen(Qt::white);
    // The rectangle's far edge is width-1 and height-1 so that the border lands on the last pixel
    // column and row.
    p.drawRect(0, 0, width - 1, height - 1);
    return picture;
}

void GallerySample::Grab(orv::gui::TForm& form, orv::gui::TPageControl* pages) { capture_.Grab(form, pages); }

orv::gui::GuiServices GalleryServices(GalleryCapture& capture)
{
    using namespace orv::gui;
    GuiServices fixed;
    fixed.messageBox = [](const MessageRequest& r) {
        std::fprintf(stderr, "orvrc-gallery: box: %s\n", r.text.c_str());
        return DefaultButtonOf(r.buttons);
    };
    // capture is held by reference, so it must outlive the services. In orvrc-gallery it is
    // declared before ScopedServices.
    fixed.runModal = [&capture](TForm& form) {
        capture.Grab(form, nullptr);
        // The modal caller sees a cancel, so no form's OK path runs.
        return static_cast<int>(mrCancel);
    };
    // One lambda serves both dialogs, and false means cancelled.
    fixed.openFile = fixed.saveFile = [](const FileDialogRequest&, std::string&) { return false; };
    fixed.selectFolder = [](const std::string&, std::string&) { return false; };
    fixed.chooseFont = [](TFont&) { return false; };
    fixed.chooseColor = [](TColor&) { return false; };
    fixed.printTarget = [] { return std::make_unique<ImagePrintTarget>(); };
    fixed.shellOpen = [](const std::string&) { return false; };
    fixed.startProcess = [](const std::string&, const std::vector<std::string>&) { return false; };
    fixed.now = [] { return 45000.5; }; // 15 March 2023, 12:00
    fixed.colorDepth = [] { return 24; };
    fixed.splashPause = [](uint32_t) {};
    return fixed;
}

} // namespace orvgallery
