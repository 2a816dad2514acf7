#include "remote/cameras/offline_banner.h"

#include <QFont>
#include <QPainter>

namespace orv {

QImage DrawCameraOfflineBanner()
{
    QImage banner(300, 32, QImage::Format_BGR888);
    banner.fill(Qt::red);
    QPainter painter(&banner);
    painter.setPen(Qt::black);
    QFont font("Arial");
    // Points at the 96 dots per inch of the original screens, whatever the
    // platform's own resolution.
    font.setPixelSize(16 * 96 / 72);
    painter.setFont(font);
    // The text cell's top-left corner is the given point.
    painter.drawText(QRect(80, 5, 300 - 80, 32 - 5), Qt::AlignLeft | Qt::AlignTop, "Camera Offline");
    return banner;
}

} // namespace orv
