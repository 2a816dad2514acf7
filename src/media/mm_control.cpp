/*
 * A QWidget that paints itself: paintEvent wraps a QPainter in a TCanvas and calls the virtual
 * Paint. Paint draws the bevel and fills the rectangle it leaves with Color. The bevel's OnChange
 * is routed to BevelChanged, which schedules a repaint.
 */
#include "media/mm_control.h"

#include "gui/canvas.h"
#include "media/mm_component.h"
#include "platform/guard.h"

#include <QPainter>

namespace orv::media {

TMMCustomControl::TMMCustomControl(QWidget* parent) : QWidget(parent), designing_(IsDesigning(parent))
{
    // Paint covers the widget itself, so Qt does not clear the background before each paint event.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bevel_.OnChange = [this](TMMObject*) { BevelChanged(); };
}

// The handler captures this, so it is cleared before bevel_ is destroyed after the control's own
// body has run.
TMMCustomControl::~TMMCustomControl() { bevel_.OnChange = nullptr; }

void TMMCustomControl::SetColor(gui::TColor color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void TMMCustomControl::SetHint(const std::string& hint) { setToolTip(gui::ToQString(hint)); }
std::string TMMCustomControl::Hint() const { return gui::FromQString(toolTip()); }

gui::TRect TMMCustomControl::ClientRect() const
{
    return Shrink(gui::Rect(0, 0, width(), height()), bevel_.TotalWidth());
}

void TMMCustomControl::SetDesigning(bool designing)
{
    designing_ = designing;
    SetChildrenDesigning(this, designing);
}

void TMMCustomControl::BevelChanged() { update(); }

void TMMCustomControl::Paint(gui::TCanvas& canvas)
{
    // The border is filled, not skipped, because no background is cleared under this opaque
    // widget.
    const gui::TRect inner = bevel_.Paint(canvas, gui::Rect(0, 0, width(), height()), true);
    canvas.Brush.Color = color_;
    canvas.FillRect(inner);
}

void TMMCustomControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    gui::TCanvas canvas(&p);
    RunGuarded([&] { Paint(canvas); });
}

} // namespace orv::media
