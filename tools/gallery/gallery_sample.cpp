// The gallery's sample data and its pictures of forms shown without
// ShowModal (orvrc-gallery and the desktop tests that open its forms).
#include "gallery.h"
#include "gallery_capture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace orvgallery {

std::string GallerySample::Home() const { return QDir::currentPath().toStdString(); }

std::string GallerySample::File(const std::string& name) const { return Home() + "/" + name; }

void GallerySample::WriteFile(const std::string& name, const QByteArray& bytes) const
{
    QFile file(QString::fromStdString(File(name)));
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
    p.drawRect(0, 0, width - 1, height - 1);
    return picture;
}

void GallerySample::Grab(orv::gui::TForm& form, orv::gui::TPageControl* pages) { capture_.Grab(form, pages); }

} // namespace orvgallery
