/*
 * Shows a frameless, top-most splash window. BuildForm starts it with a painted 400 x 240 built-in
 * picture. FormCreate then tries splash.jpg in the program folder. When that file reads and
 * decodes within the limits, it replaces the picture and sizes the window to it with a 4-pixel
 * border. In every case FormCreate then centres the window on the primary screen.
 */
#include "app/dialogs/splash1.h"

#include "platform/files/path_text.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/files/join_path.h"

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace orv {

namespace {
// A splash.jpg larger than this, or one whose picture would take more memory
// than kMaxPictureBytes, is not shown: the built-in picture stays, and the
// start-up does not wait on reading or decoding it.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int64_t kMaxPictureBytes = 64 * 1024 * 1024;

QImage BuiltInPicture()
{
    QImage image(400, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, QColor(10, 36, 106));
    g.setColorAt(1, QColor(58, 110, 165));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f("Arial");
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    // Taking 40 off the bottom centres the title 20 pixels above the middle (100 against 120); the
    // subtitle's rect, 80 to 240, centres it 40 pixels below.
    p.drawText(image.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Orvalen Remote Control"));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(image.rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, QStringLiteral("Starting..."));
    return image;
}
} // namespace

void Tsplash1::BuildForm()
{
    setObjectName("splash1");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Image1 = new gui::TImage(this);
    Image1->Picture().Assign(BuiltInPicture());
    Image1->setGeometry(4, 4, 400, 240);
    resize(408, 248);
    OnCreate = [this](QObject* s) { FormCreate(s); };
}

void Tsplash1::FormCreate(QObject*)
{
    const std::string path = JoinPath(ProgramFolder(), "splash.jpg");
    QFile file(PathToQString(path));
    // A missing file or one over kMaxFileBytes keeps the built-in picture.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxFileBytes) {
        // The read is capped at the limit even if the file grew after the size check.
        const QByteArray data = file.read(kMaxFileBytes);
        JpegDecodeOptions options;
        options.maxPictureBytes = kMaxPictureBytes;
        const QImage picture =
            DecodeJpeg(std::string_view(data.constData(), static_cast<size_t>(data.size())), options);
        // A null result from DecodeJpeg keeps the built-in picture and the window size.
        if (!picture.isNull()) {
            Image1->Picture().Assign(picture);
            Image1->setGeometry(4, 4, picture.width(), picture.height());
            // The extra 8 is the 4-pixel border on each side, as in the built-in 408 x 248.
            resize(picture.width() + 8, picture.height() + 8);
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetPlace(screen->geometry().center() - rect().center());
}

} // namespace orv
