/*
 * Provides a scroll area over a plain client widget sized from its visible children, an image
 * widget that paints its bitmap and hands mouse events to optional handlers, and a bevel that
 * paints a two-colour frame. TScrollBox sizes its client again on each resize. TImage keeps its
 * bitmap the size of the widget through SetBounds.
 */
#include "gui/scroll_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace orv::gui {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    setWidget(client);
    // SetColor paints both the client and the viewport, so it must come after setWidget.
    SetColor(clBtnFace);
}

void TScrollBox::SetColor(TColor color)
{
    QPalette p = widget()->palette();
    p.setColor(QPalette::Window, ToQColor(color));
    widget()->setPalette(p);
    QPalette vp = viewport()->palette();
    vp.setColor(QPalette::Window, ToQColor(color));
    viewport()->setPalette(vp);
}

void TScrollBox::UpdateRange()
{
    int w = 0, h = 0;
    // Only direct, visible children count, for example a child at x 500 with width 100 makes w
    // 600.
    for (QObject* o : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isHidden())
            continue;
        w = std::max(w, child->x() + child->width());
        h = std::max(h, child->y() + child->height());
    }
    const QSize view = maximumViewportSize();
    // The client is never smaller than the view, so its background fills it. Children reaching
    // 600x200 in a 400x300 view give a 600x300 client, which scrolls only sideways.
    widget()->resize(std::max(w, view.width()), std::max(h, view.height()));
}

int TScrollBox::HorzPosition() const { return horizontalScrollBar()->value(); }
int TScrollBox::VertPosition() const { return verticalScrollBar()->value(); }

void TScrollBox::SetScrollPositions(int horz, int vert)
{
    horizontalScrollBar()->setValue(horz);
    verticalScrollBar()->setValue(vert);
}

void TScrollBox::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    UpdateRange();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become zero before the widget and the bitmap both take them.
    width = std::max(0, width);
    height = std::max(0, height);
    setGeometry(left, top, width, height);
    picture_.SetSize(width, height);
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.Empty())
        p.drawImage(0, 0, picture_.Image());
}

namespace {
// Runs a mouse handler of an image with the event's button, keys and point;
// false when there is none.
bool FireMouse(const TMouseEvent& handler, QObject* sender, QMouseEvent* e, TMouseButton button)
{
    if (!handler)
        return false;
    const QPoint p = e->position().toPoint();
    RunGuarded([&] { handler(sender, button, ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
    return true;
}
} // namespace

void TImage::mousePressEvent(QMouseEvent* e)
{
    if (!FireMouse(OnMouseDown, this, e, MouseButtonOf(e->button())))
        QWidget::mousePressEvent(e);
}

void TImage::mouseMoveEvent(QMouseEvent* e)
{
    // Moves always report mbLeft; the buttons actually held go to ShiftStateOf through
    // e->buttons().
    if (!FireMouse(OnMouseMove, this, e, TMouseButton::mbLeft))
        QWidget::mouseMoveEvent(e);
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (!FireMouse(OnMouseUp, this, e, MouseButtonOf(e->button())))
        QWidget::mouseReleaseEvent(e);
}

TBevel::TBevel(QWidget* parent, TBevelStyle style) : QWidget(parent), style_(style)
{
    // The bevel lets mouse events through to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetStyle(TBevelStyle style)
{
    style_ = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TCanvas c(&p);
    // Lowered puts the shadow top-left and the highlight bottom-right; raised swaps them.
    const TColor topLeft = style_ == TBevelStyle::bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottomRight = style_ == TBevelStyle::bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = width(), h = height();
    c.Pen.Color = topLeft;
    // The frame runs along the outermost pixels: up the left edge, across the top, then in the
    // second colour down the right and back along the bottom.
    c.MoveTo(0, h - 1);
    c.LineTo(0, 0);
    c.LineTo(w - 1, 0);
    c.Pen.Color = bottomRight;
    c.LineTo(w - 1, h - 1);
    c.LineTo(-1, h - 1);
}

} // namespace orv::gui
