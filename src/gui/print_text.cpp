/*
 * Prints the lines as one document. Each line is drawn in a fixed-pitch font into a one-line box
 * below the last one, and a new page starts when the next line would cross the bottom margin. Any
 * exception aborts the document and is rethrown.
 */
#include "gui/print_text.h"

#include "gui/canvas.h"

#include <QFontMetrics>

namespace orv::gui {

namespace {
constexpr double kFontPoints = 10;
constexpr double kMarginInches = 0.25;
} // namespace

void PrintTextLines(TPrintTarget& target, const std::string& title, const std::vector<std::string>& lines)
{
    target.BeginDoc(title);
    try {
        QPainter& p = target.Painter();
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        font.setPointSizeF(kFontPoints);
        p.setFont(font);
        p.setPen(Qt::black);
        const QFontMetrics metrics(p.font(), p.device());
        // The margin in device pixels, for example 300 dots per inch times 0.25 gives 75.
        const int margin = qRound(target.Resolution() * kMarginInches);
        const QSize page = target.PageSize();
        const int lineHeight = std::max(1, metrics.lineSpacing());
        const int width = std::max(1, page.width() - 2 * margin);
        int y = margin;
        for (const std::string& line : lines) {
            // The y > margin test lets the first line on a page be drawn even when it is taller
            // than the page, so such a line cannot start empty pages forever.
            if (y + lineHeight > page.height() - margin && y > margin) {
                target.NewPage();
                // Font and pen are set again, so the new page is drawn like the first whatever
                // state NewPage leaves the painter in.
                p.setFont(font);
                p.setPen(Qt::black);
                y = margin;
            }
            p.drawText(QRect(margin, y, width, lineHeight), Qt::TextSingleLine | Qt::TextExpandTabs,
                       ToQString(line));
            y += lineHeight;
        }
        target.EndDoc();
    } catch (...) {
        target.Abort();
        throw;
    }
}

} // namespace orv::gui
