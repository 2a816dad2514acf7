/*
 * Supplies the main window's 24-pixel button pictures. Each index takes the desktop theme's icon
 * named in kPictures when the theme has it, else a picture painted here; an index missing from the
 * table gets a generic tile. The painters start from a transparent pixmap and use fixed colours
 * for on and off states, so buttons that switch look different in each state. AddButtonImages
 * appends one icon per index from 0 up, so a picture's position in the image list equals its
 * ButtonImage index.
 */
#include "app/main/button_images.h"

#include "gui/theme_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <iterator>

namespace orv {

namespace {

constexpr int kSide = 24;

QPixmap Blank()
{
    QPixmap p(kSide, kSide);
    // Transparent so that only the painted shapes cover the button face.
    p.fill(Qt::transparent);
    return p;
}

void Disc(QPainter& p, QColor c, QRectF r)
{
    // The outline is a darker shade of the fill.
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
    // Connected brings the two prongs together at x = 12; apart, they leave a gap from 10 to 14.
    // The corner disc turns green or red.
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
    // The pupil is green when monitoring is on; off adds a red diagonal slash across the eye.
    Disc(p, on ? QColor(0, 150, 0) : QColor(130, 130, 130), QRectF(8, 8, 8, 8));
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
    // The clapper under the bell's rim; only the body's colour shows the state.
    Disc(p, QColor(90, 90, 90), QRectF(10, 18, 4, 4));
    return pm;
}

QPixmap Clock(bool on)
{
    QPixmap pm = Blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the face colour tells on from off; the hands stay fixed.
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
    // Qt angles are in sixteenths of a degree: a 300-degree arc starting at 30 degrees leaves a
    // 60-degree gap on the right, and the triangle near the gap's upper end serves as an
    // arrowhead.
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
    // The hue steps 47 degrees per index and wraps at 360: index 3 gets 141 and index 8 gets 16,
    // so neighbouring indexes differ in colour.
    const QColor c = QColor::fromHsv((index * 47) % 360, 120, 220);
    p.setPen(QPen(c.darker(180), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    p.setBrush(c.darker(200));
    p.setPen(Qt::NoPen);
    // One to four dots, from the index mod 4: index 6 draws three, at x = 6, 9.5 and 13.
    const int marks = 1 + index % 4;
    for (int i = 0; i < marks; ++i)
        p.drawEllipse(QRectF(6 + i * 3.5, 10, 3, 3));
    return pm;
}

// Every picture the window names: its theme name where one fits, and the
// picture drawn when the theme has none (states that switch get pictures
// that tell them apart). Sorted by index.
struct ButtonPicture {
    int index;
    const char* themeName; // nullptr: no name fits
    QPixmap (*drawn)();
};

constexpr ButtonPicture kPictures[] = {
    {ButtonImage::StopAllRunning, "process-stop", [] { return Square(QColor(220, 30, 30)); }},
    {ButtonImage::StopAll, "media-playback-stop", [] { return Square(QColor(150, 150, 150)); }},
    {ButtonImage::Configure, "configure", [] { return Tile(ButtonImage::Configure); }},
    {ButtonImage::StartAll, "media-playback-start", [] { return Tile(ButtonImage::StartAll); }},
    {ButtonImage::Connect, "network-connect", [] { return Plug(false); }},
    {ButtonImage::Connected, "network-disconnect", [] { return Plug(true); }},
    {ButtonImage::MonitoringOn, "view-visible", [] { return Eye(true); }},
    {ButtonImage::MonitoringOff, "view-hidden", [] { return Eye(false); }},
    {ButtonImage::Enhance, "color-management", [] { return Tile(ButtonImage::Enhance); }},
    {ButtonImage::Homepage, "go-home", [] { return Tile(ButtonImage::Homepage); }},
    {ButtonImage::ConfigPage, "document-properties", [] { return Tile(ButtonImage::ConfigPage); }},
    {ButtonImage::UserControls, nullptr, [] { return Tile(ButtonImage::UserControls); }},
    {ButtonImage::PanTiltZoom, "transform-move", [] { return Tile(ButtonImage::PanTiltZoom); }},
    {ButtonImage::CameraBar, "camera-web", [] { return Tile(ButtonImage::CameraBar); }},
    {ButtonImage::LogOff, "system-log-out", [] { return Tile(ButtonImage::LogOff); }},
    {ButtonImage::CameraOff, "camera-off", [] { return Tile(ButtonImage::CameraOff); }},
    {ButtonImage::MonitorMode, "camera-on", [] { return Tile(ButtonImage::MonitorMode); }},
    {ButtonImage::MotionMode, nullptr, [] { return Tile(ButtonImage::MotionMode); }},
    {ButtonImage::AlarmsOff, "notifications-disabled", [] { return Bell(false); }},
    {ButtonImage::RecordMode, "media-record", [] { return Tile(ButtonImage::RecordMode); }},
    {ButtonImage::CameraPolling, "camera-video", [] { return Tile(ButtonImage::CameraPolling); }},
    {ButtonImage::TimerOff, "clock", [] { return Clock(false); }},
    {ButtonImage::TimerOn, "chronometer", [] { return Clock(true); }},
    {ButtonImage::AlarmsOn, "notifications", [] { return Bell(true); }},
    {ButtonImage::PatrolOn, nullptr, [] { return Patrol(true); }},
    {ButtonImage::PatrolOff, nullptr, [] { return Patrol(false); }},
};

// An entry added out of index order fails the build.
static_assert(std::is_sorted(std::begin(kPictures), std::end(kPictures),
                             [](const ButtonPicture& a, const ButtonPicture& b) { return a.index < b.index; }));

const ButtonPicture* Find(int index)
{
    // A linear search; it gives nullptr when the index has no entry.
    for (const ButtonPicture& p : kPictures)
        if (p.index == index)
            return &p;
    return nullptr;
}

QIcon Picture(int index)
{
    const ButtonPicture* entry = Find(index);
    // The theme name is tried first. An entry without a name, or a theme that lacks the icon (a
    // null QIcon), falls back to the painted picture.
    if (entry && entry->themeName) {
        QIcon themed = gui::ThemeIcon(entry->themeName);
        if (!themed.isNull())
            return themed;
    }
    return QIcon(entry ? entry->drawn() : Tile(index));
}

} // namespace

const char* ButtonImageThemeName(int index)
{
    const ButtonPicture* entry = Find(index);
    // nullptr both for an index with no entry and for an entry whose theme has no fitting name.
    return entry ? entry->themeName : nullptr;
}

void AddButtonImages(gui::TImageList& images)
{
    // Every index from 0 to Count - 1 gets an icon, even one missing from the table, so later
    // positions never shift.
    for (int i = 0; i < ButtonImage::Count; ++i)
        images.Add(Picture(i));
}

} // namespace orv
