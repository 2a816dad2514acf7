#include "gui/color.h"

#include <QApplication>
#include <QPalette>
#include <array>

namespace orv::gui {

namespace {
// One fixed scheme (the classic grey desktop), never the user's theme.
constexpr std::array<TColor, kSystemColorCount> kSystemColors = {
    RGB(212, 208, 200), // scroll bar
    RGB(58, 110, 165),  // desktop background
    RGB(10, 36, 106),   // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(212, 208, 200), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application work space
    RGB(10, 36, 106),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(212, 208, 200), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(212, 208, 200), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(64, 64, 64),    // 3-D dark shadow
    RGB(212, 208, 200), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
};
} // namespace

TColor ColorToRGB(TColor c)
{
    if (c & kSystemColorFlag) {
        const uint32_t index = c & 0xFF;
        return index < kSystemColors.size() ? kSystemColors[index] : RGB(0, 0, 0);
    }
    return c & 0x00FFFFFFu;
}

QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& c)
{
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

void ApplySystemColorPalette()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, ToQColor(clBtnFace));
    p.setColor(QPalette::Button, ToQColor(clBtnFace));
    p.setColor(QPalette::Base, ToQColor(clWindow));
    p.setColor(QPalette::WindowText, ToQColor(clWindowText));
    p.setColor(QPalette::ButtonText, ToQColor(clBtnText));
    p.setColor(QPalette::Text, ToQColor(clWindowText));
    p.setColor(QPalette::Highlight, ToQColor(clHighlight));
    p.setColor(QPalette::HighlightedText, ToQColor(clHighlightText));
    p.setColor(QPalette::Light, ToQColor(clBtnHighlight));
    p.setColor(QPalette::Mid, ToQColor(clBtnShadow));
    p.setColor(QPalette::Dark, ToQColor(clBtnShadow));
    p.setColor(QPalette::Shadow, ToQColor(cl3DDkShadow));
    p.setColor(QPalette::ToolTipBase, ToQColor(clInfoBk));
    p.setColor(QPalette::ToolTipText, ToQColor(clInfoText));
    QApplication::setPalette(p);
}

} // namespace orv::gui
