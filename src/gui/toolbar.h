// Tool bars, tool buttons and image lists with the GUI library's rules:
// - a button-style tool button is down only when code says so (a click runs
//   OnClick and leaves Down as it was);
// - a check-style tool button flips Down before its OnClick runs;
// - a button shows the picture of its ImageIndex in the bar's image list,
//   and its caption under it when the bar shows captions;
// - buttons keep the width their caption needs: those that do not fit the
//   bar's width wrap to a further row, and the bar grows to hold them.
#pragma once

#include "gui/events.h"

#include <QIcon>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

namespace orv::gui {

class FlowLayout;

class TImageList {
public:
    TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}
    int Add(const QPixmap& picture);
    int Add(const QIcon& picture);
    int Count() const { return static_cast<int>(icons_.size()); }
    QIcon Icon(int index) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<QIcon> icons_;
};

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

class TToolBar;

class TToolButton : public QToolButton {
public:
    explicit TToolButton(TToolBar* bar, TToolButtonStyle style = TToolButtonStyle::tbsButton);

    TToolButtonStyle Style() const { return style_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Down() const { return down_; }
    void SetDown(bool down);
    void SetHint(const std::string& hint);

    // As if the user clicked (nothing when disabled).
    void Click();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    std::string Name;

protected:
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TToolBar* bar_;
    TToolButtonStyle style_;
    int imageIndex_ = -1;
    bool down_ = false;
};

class TToolBar : public QWidget {
public:
    explicit TToolBar(QWidget* parent);

    void SetImages(const TImageList* images);
    const TImageList* Images() const { return images_; }
    void SetShowCaptions(bool show);
    bool ShowCaptions() const { return showCaptions_; }
    void SetButtonSize(int width, int height);

    TToolButton* AddButton(const std::string& caption, int imageIndex,
                           TToolButtonStyle style = TToolButtonStyle::tbsButton);
    void AddSeparator();
    // Any other control on the bar (labels, boxes).
    void AddControl(QWidget* control);
    void AddStretch();

private:
    friend class TToolButton;
    void refresh(TToolButton* b) const;

    FlowLayout* layout_;
    const TImageList* images_ = nullptr;
    bool showCaptions_ = false;
    int buttonWidth_ = 23, buttonHeight_ = 22;
    std::vector<TToolButton*> buttons_;
};

// How long hints stay up (the application's HintHidePause), in ms.
void SetHintHidePause(int ms);
int HintHidePause();

} // namespace orv::gui
