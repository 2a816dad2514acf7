// Controls that show a position in a range:
// - TTrackBar (a slider with ticks): OnChange runs whenever Position
//   changes, by the user or by code, as in the GUI library; a position out
//   of the range is clamped;
// - TProgressBar: a bar filled to Position, no events.
#pragma once

#include "gui/events.h"

#include <QProgressBar>
#include <QSlider>
#include <string>

namespace orv::gui {

enum class TTrackBarOrientation { trHorizontal, trVertical };

class TTrackBar : public QSlider {
public:
    explicit TTrackBar(QWidget* parent, int minValue = 0, int maxValue = 10,
                       TTrackBarOrientation orientation = TTrackBarOrientation::trHorizontal);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetRange(int minValue, int maxValue);
    int Position() const { return value(); }
    void SetPosition(int position);

    TNotifyEvent OnChange;
};

class TProgressBar : public QProgressBar {
public:
    explicit TProgressBar(QWidget* parent, int minValue = 0, int maxValue = 100);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetPosition(int position);
};

} // namespace orv::gui
