/*
 * Makes the pictures the simulated cameras show. SolidColourFor turns a camera and frame number
 * into a hue. SolidColourPictures returns a source that fills a whole image with that colour, and
 * MovingPictures returns one that paints a gradient, a moving ball and text. Each source is a
 * lambda that captures only the size, so it keeps no state between calls and its picture depends
 * only on the FrameInfo it is given.
 */
#include "fakes/fake_pictures.h"

#include "platform/jpeg/jpeg_codec.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <cmath>

namespace orvfake {

QColor SolidColourFor(int camera, int sequence)
{
    // Hue steps of 47 and 97 degrees keep neighbours far apart on the wheel.
    const int hue = ((camera * 47 + sequence * 97) % 360 + 360) % 360;
    // For camera 2 at frame 3 the hue is 2*47 + 3*97 = 385, which leaves 25. The added 360 and the
    // second % keep the hue within 0..359 even when camera or sequence is negative.
    return QColor::fromHsv(hue, 200, 230);
}

PictureSource SolidColourPictures(QSize size)
{
    return [size](const FrameInfo& frame) {
        QImage image(size, orv::kBitmapFormat);
        image.fill(SolidColourFor(frame.camera, frame.sequence));
        return image;
    };
}

PictureSource MovingPictures(QSize size)
{
    return [size](const FrameInfo& frame) {
        QImage image(size, QImage::Format_RGB32);
        const int w = size.width(), h = size.height();
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, SolidColourFor(frame.camera, 0).darker(250));
        sky.setColorAt(1, SolidColourFor(frame.camera, 3).darker(400));
        painter.fillRect(image.rect(), sky);

        // A ball that crosses the picture, so that motion is plain to see.
        const double phase = frame.sequence * 0.08 + frame.camera;
        const int r = std::max(4, h / 10);
        // The sine and cosine map from -1..1 onto 0..w-2r and 0..h-2r, so the whole ball stays
        // inside the picture. For 320x240, r is 24 and x runs over 0..272.
        const int x = int((std::sin(phase) * 0.5 + 0.5) * (w - 2 * r));
        const int y = int((std::cos(phase * 1.3) * 0.5 + 0.5) * (h - 2 * r));
        painter.setRenderHint(QPainter::Antialiasing);
        // The ball keeps one colour for ten frames, because sequence / 10 is integer division.
        painter.setBrush(SolidColourFor(frame.camera, frame.sequence / 10));
        painter.setPen(Qt::white);
        painter.drawEllipse(x, y, 2 * r, 2 * r);

        QFont font("DejaVu Sans");
        font.setPixelSize(std::max(8, h / 14));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int line = font.pixelSize() + 4;
        painter.drawText(8, line, QString::fromStdString(frame.cameraName));
        painter.drawText(8, h - 8 - line, QStringLiteral("Frame %1").arg(frame.sequence));
        // Frames without a valid time show the current clock instead.
        const QDateTime shown = frame.time.isValid() ? frame.time : QDateTime::currentDateTime();
        painter.drawText(8, h - 8, shown.toString(QStringLiteral("hh:mm:ss")));
        painter.end();
        return image;
    };
}

} // namespace orvfake
