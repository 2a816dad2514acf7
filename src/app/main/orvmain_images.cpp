// The pictures of the main window's tool buttons, drawn once at start-up.
// The states the code switches between get pictures that tell them apart
// (connected or not, monitoring on or off, alarms, timer, patrol, Stop All).
#include "app/main/orvmain.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

// buildImages adds exactly this many pictures, indices 0 to 72, so the highest explicit case in
// Picture (72, the disabled patrol) must stay below it.
constexpr int kImageCount = 73;
// Every picture is a 24 by 24 pixmap, and all the drawing coordinates below assume this side.
constexpr int kSide = 24;

// Each picture starts fully transparent, so only the drawn shapes show over the button.
QPixmap Blank()
{
    QPixmap p(kSide, kSide);
    p.fill(Qt::transparent);
    return p;
}

// Fills with the given colour and outlines with a darker shade of it; darker(160) divides its
// brightness by 1.6.
void Disc(QPainter& p, QColor c, QRectF r)
{
    p.setPen(QPen(c.darker(160), 1));
    p.setBrush(c);
    p.drawEllipse(r);
}

QPixmap Plug(bool connected)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(3, 12, 9, 12);
    p.drawLine(15, 12, 21, 12);
    p.setBrush(QColor(120, 120, 120));
    // Connected draws the two prong blocks at x 8 and x 12, so they meet at x 12; disconnected
    // puts them at x 6 and x 14, leaving a 4-pixel gap between them.
    p.drawRect(connected ? 8 : 6, 8, 4, 8);
    p.drawRect(connected ? 12 : 14, 8, 4, 8);
    Disc(p, connected ? QColor(0, 190, 0) : QColor(200, 0, 0), QRectF(16, 1, 7, 7));
    return pm;
}

QPixmap Eye(bool on)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath eye;
    eye.moveTo(2, 12);
    eye.quadTo(12, 2, 22, 12);
    eye.quadTo(12, 22, 2, 12);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    Disc(p, on ? QColor(0, 150, 0) : QColor(130, 130, 130), QRectF(8, 8, 8, 8));
    // Off greys the pupil and also strikes the eye through with a red diagonal, so the two states
    // differ in more than colour.
    if (!on) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(4, 20, 20, 4);
    }
    return pm;
}

QPixmap Bell(bool on)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(5, 18);
    bell.lineTo(19, 18);
    bell.quadTo(16, 15, 16, 9);
    bell.quadTo(12, 3, 8, 9);
    bell.quadTo(8, 15, 5, 18);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(on ? QColor(230, 40, 20) : QColor(160, 160, 160));
    p.drawPath(bell);
    Disc(p, QColor(90, 90, 90), QRectF(10, 18, 4, 4));
    return pm;
}

QPixmap Clock(bool on)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, on ? QColor(120, 220, 120) : QColor(200, 200, 200), QRectF(3, 3, 18, 18));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(12, 12, 12, 6);
    p.drawLine(12, 12, 16, 14);
    return pm;
}

QPixmap Square(QColor c)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setPen(QPen(c.darker(170), 1));
    p.setBrush(c);
    p.drawRect(5, 5, 13, 13);
    return pm;
}

QPixmap Patrol(bool enabled)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = enabled ? QColor(0, 90, 200) : QColor(160, 160, 160);
    p.setPen(QPen(c, 2));
    // Qt angles are in sixteenths of a degree: the arc starts at 30 degrees and spans 300, leaving
    // a 60-degree gap on the right side of the circle.
    p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(18, 3), QPointF(22, 9), QPointF(15, 9)}));
    return pm;
}

// Any other picture: a tinted tile with a mark of its own.
QPixmap Tile(int index)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per index and wraps at 360, and the marks cycle from 1 to 4: index
    // 5 gives hue 235 with 2 marks, and index 8 gives hue 16 with 1 mark.
    const QColor c = QColor::fromHsv((index * 47) % 360, 120, 220);
    p.setPen(QPen(c.darker(180), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    p.setBrush(c.darker(200));
    p.setPen(Qt::NoPen);
    const int marks = 1 + index % 4;
    for (int i = 0; i < marks; ++i)
        p.drawEllipse(QRectF(6 + i * 3.5, 10, 3, 3));
    return pm;
}

QPixmap Picture(int index)
{
    // Indices without a case fall to Tile, so every index below kImageCount gets a picture; each
    // paired case gives the two states of one button their own shapes.
    switch (index) {
    case 0: return Square(QColor(220, 30, 30)); // Stop All: a camera runs
    case 1: return Square(QColor(150, 150, 150));
    case 26: return Plug(false);
    case 27: return Plug(true);
    case 34: return Eye(true);
    case 35: return Eye(false);
    case 53: return Bell(false);
    case 67: return Bell(true);
    case 58: return Clock(false);
    case 59: return Clock(true);
    case 71: return Patrol(true);
    case 72: return Patrol(false);
    default: return Tile(index);
    }
}

} // namespace

void Torvmain::buildImages()
{
    // Pictures are added in index order, so the i-th one added is Picture(i).
    for (int i = 0; i < kImageCount; ++i)
        ImageList1.Add(Picture(i));
}

} // namespace orv
