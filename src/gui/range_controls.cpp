/*
 * Wraps Qt's slider and progress bar as range controls whose setters clamp the position into the
 * current range. The slider passes each value change on to its OnChange handler.
 */
#include "gui/range_controls.h"

#include <algorithm>

namespace orv::gui {

TTrackBar::TTrackBar(QWidget* parent, int minValue, int maxValue, TTrackBarOrientation orientation)
    : QSlider(orientation == TTrackBarOrientation::trHorizontal ? Qt::Horizontal : Qt::Vertical, parent)
{
    setRange(minValue, maxValue);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setPageStep(1);
    // Tied to valueChanged, so OnChange runs for user drags and for SetPosition alike, but not
    // when the value stays the same.
    QObject::connect(this, &QSlider::valueChanged, [this](int) { Fire(OnChange, this); });
}

void TTrackBar::SetRange(int minValue, int maxValue) { setRange(minValue, maxValue); }

// Clamped first, for example 15 on a 0..10 bar becomes 10.
void TTrackBar::SetPosition(int position) { setValue(std::clamp(position, minimum(), maximum())); }

TProgressBar::TProgressBar(QWidget* parent, int minValue, int maxValue) : QProgressBar(parent)
{
    setRange(minValue, maxValue);
    setValue(minValue);
    setTextVisible(false);
}

void TProgressBar::SetPosition(int position) { setValue(std::clamp(position, minimum(), maximum())); }

} // namespace orv::gui
