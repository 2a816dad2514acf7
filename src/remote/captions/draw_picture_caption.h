// Drawing an expanded caption line onto a picture with the caption settings.
#pragma once

#include "remote/captions/global_caption_record.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace orv {

// A colour value (red in the low byte, then green, then blue; the high byte
// is ignored) as a QColor.
QColor ColorFromColorValue(uint32_t value);

// The caption font of the settings: name ("Arial" when empty), size in
// points at 96 dots per inch (8 points when 0 or less, at most 1,000), and
// the bold, italic, underline and strike-out bits.
QFont CaptionFont(const GlobalCaptionRecord& settings);

// Where and how a caption goes on a picture of the given size.
struct PictureCaptionLayout {
    QFont font;
    QString text;                     // three blanks + caption + three blanks
    QPoint origin;                    // top-left of the text cell
    QRect box;                        // the text cell (height = line height)
    QColor textColor;
    std::optional<QColor> background; // unset when transparent
};

// x: left -> width of "X"; right -> picture width - width of "XXXX" + caption;
// centre -> (picture width - width of the framed text) / 2; never below 0.
// y: top -> line height; bottom -> picture height - 2 line heights.
PictureCaptionLayout PlanPictureCaption(QSize pictureSize, const QString& caption,
                                        const GlobalCaptionRecord& settings);

// Draws the caption onto the picture when captions are on and the caption is
// not empty; text beyond the picture is clipped. A picture in a format that
// cannot be painted on (indexed or one bit deep) becomes 24-bit first.
void DrawPictureCaption(QImage& picture, const QString& caption, const GlobalCaptionRecord& settings);

} // namespace orv
