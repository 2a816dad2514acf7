// A scroll box whose children are placed by code (the scroll range follows
// them), the image control that shows a bitmap at its own size, and the
// bevel (a framed box) of the GUI library.
#pragma once

#include "gui/canvas.h"
#include "gui/events.h"

#include <QScrollArea>
#include <QWidget>
#include <string>

namespace orv::gui {

class TScrollBox : public QScrollArea {
public:
    explicit TScrollBox(QWidget* parent);

    // The widget children are placed on (their coordinates are in it).
    QWidget* Client() const { return widget(); }
    // Sets the scroll range from the children's extent.
    void UpdateRange();
    int HorzPosition() const;
    int VertPosition() const;
    void SetScrollPositions(int horz, int vert);
    void SetColor(TColor color);
    std::string Name;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    TBitmap& Picture() { return picture_; }
    const TBitmap& Picture() const { return picture_; }
    TCanvas& Canvas() { return picture_.Canvas(); }
    // Size of the control and of a fresh bitmap of that size.
    void SetBounds(int left, int top, int width, int height);
    // Mouse events in the image's coordinates; without a handler the event
    // goes on to the parent.
    TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
    std::string Name;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TBitmap picture_;
};

enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public QWidget {
public:
    explicit TBevel(QWidget* parent, TBevelStyle style = TBevelStyle::bsLowered);
    void SetStyle(TBevelStyle style);
    std::string Name;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBevelStyle style_;
};

} // namespace orv::gui
