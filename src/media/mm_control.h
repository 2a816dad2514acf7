// The visual base of the multimedia library: an opaque control framed by its
// own bevel. The client area is the control shrunk by the bevel's width on
// every side; a change of the bevel lays the control out again and repaints.
#pragma once

#include "gui/canvas.h"
#include "media/mm_bevel.h"

#include <QWidget>
#include <string>

namespace orv::media {

class TMMCustomControl : public QWidget {
public:
    explicit TMMCustomControl(QWidget* parent = nullptr);
    ~TMMCustomControl() override;

    TMMBevel& Bevel() { return bevel_; }
    const TMMBevel& Bevel() const { return bevel_; }
    // Copies the values of bevel.
    void SetBevel(const TMMBevel& bevel) { bevel_.Assign(bevel); }

    gui::TColor Color() const { return color_; }
    void SetColor(gui::TColor color);

    void SetHint(const std::string& hint);
    std::string Hint() const;

    // (0, 0, width, height) shrunk on every side by the bevel's width.
    gui::TRect ClientRect() const;

    bool Designing() const { return designing_; }
    virtual void SetDesigning(bool designing);

    std::string Name;

protected:
    // Runs when the bevel changed: lays the control out and repaints.
    virtual void BevelChanged();
    // Paints the bevel (border filled) over the whole control and fills the
    // inside with Color.
    virtual void Paint(gui::TCanvas& canvas);
    void paintEvent(QPaintEvent* e) override;

private:
    TMMBevel bevel_;
    gui::TColor color_ = gui::clBtnFace;
    bool designing_ = false;
};

} // namespace orv::media
