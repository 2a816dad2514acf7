/*
 * Implements image lists, tool buttons and the bar. The bar appends buttons, separators and
 * controls to a FlowLayout in call order. It keeps its buttons in buttons_, so a change of image
 * list, caption mode or button size is reapplied to each one through refresh. A button keeps its
 * own down_ flag and pushes it into Qt's checked state with signals blocked, which replaces Qt's
 * toggling with the style's rule. Qt's clicked signal runs OnClick. One static pause serves the
 * hints of all buttons.
 */
#include "gui/toolbar.h"

#include "gui/canvas.h"
#include "gui/flow_layout.h"

#include <QFrame>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace orv::gui {

namespace {
int& HintPause()
{
    // Read only when a hint is set, so a later change leaves hints already set as they were.
    static int ms = 2500;
    return ms;
}
} // namespace

void SetHintHidePause(int ms) { HintPause() = ms; }
int HintHidePause() { return HintPause(); }

int TImageList::Add(const QPixmap& picture) { return Add(QIcon(picture)); }

int TImageList::Add(const QIcon& picture)
{
    icons_.push_back(picture);
    // A picture's index is its position, and nothing removes pictures, so indices stay valid.
    return Count() - 1;
}

QIcon TImageList::Icon(int index) const
{
    // Out of range, including a button's initial -1, gives a null icon.
    return index >= 0 && index < Count() ? icons_[static_cast<size_t>(index)] : QIcon();
}

TToolButton::TToolButton(TToolBar* bar, TToolButtonStyle style) : QToolButton(bar), bar_(bar), style_(style)
{
    setCheckable(true); // Down is drawn as the checked state; nextCheckState decides
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, [this] { Fire(OnClick, this); });
    // Applies the bar's settings to a button made directly; AddButton refreshes again through
    // SetCaption and SetImageIndex.
    if (bar_)
        bar_->refresh(this);
}

std::string TToolButton::Caption() const { return FromQString(text()); }

void TToolButton::SetCaption(const std::string& caption)
{
    setText(ToQString(caption));
    if (bar_)
        bar_->refresh(this);
}

void TToolButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    if (bar_)
        bar_->refresh(this);
}

void TToolButton::SetDown(bool down)
{
    down_ = down;
    const QSignalBlocker block(this);
    // Blocking keeps the toggled signal quiet when code sets Down.
    setChecked(down);
}

void TToolButton::SetHint(const std::string& hint)
{
    setToolTip(ToQString(hint));
    // The pause is read now, at the time the hint is set.
    setToolTipDuration(HintHidePause());
}

void TToolButton::Click()
{
    if (isEnabled())
        click();
}

void TToolButton::nextCheckState()
{
    // Qt calls this on a click before emitting clicked, so a check button flips before OnClick
    // runs. A plain button reasserts down_, undoing Qt's own toggle.
    if (style_ == TToolButtonStyle::tbsCheck)
        down_ = !down_;
    const QSignalBlocker block(this);
    setChecked(down_);
}

void TToolButton::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown) {
        const QPoint p = e->position().toPoint();
        RunGuarded([&] {
            OnMouseDown(this, MouseButtonOf(e->button()), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
        });
    }
    // The base handler runs after OnMouseDown so the press still starts a click.
    QToolButton::mousePressEvent(e);
}

TToolBar::TToolBar(QWidget* parent) : QWidget(parent), layout_(new FlowLayout(this))
{
    layout_->setContentsMargins(2, 2, 2, 2);
}

void TToolBar::SetImages(const TImageList* images)
{
    images_ = images;
    for (TToolButton* b : buttons_)
        refresh(b);
}

void TToolBar::SetShowCaptions(bool show)
{
    showCaptions_ = show;
    for (TToolButton* b : buttons_)
        refresh(b);
}

void TToolBar::SetButtonSize(int width, int height)
{
    buttonWidth_ = width;
    buttonHeight_ = height;
    for (TToolButton* b : buttons_)
        refresh(b);
}

void TToolBar::refresh(TToolButton* b) const
{
    if (images_) {
        b->setIcon(images_->Icon(b->ImageIndex()));
        b->setIconSize(QSize(images_->Width(), images_->Height()));
    }
    b->setToolButtonStyle(showCaptions_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Only a minimum, so a caption can make a button wider.
    b->setMinimumSize(buttonWidth_, buttonHeight_);
}

TToolButton* TToolBar::AddButton(const std::string& caption, int imageIndex, TToolButtonStyle style)
{
    auto* b = new TToolButton(this, style);
    b->SetCaption(caption);
    b->SetImageIndex(imageIndex);
    buttons_.push_back(b);
    layout_->insertWidget(-1, b);
    return b;
}

void TToolBar::AddSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(8);
    layout_->insertWidget(-1, line);
}

void TToolBar::AddControl(QWidget* control)
{
    // Reparenting hands the control's ownership to the bar.
    control->setParent(this);
    layout_->insertWidget(-1, control);
}

void TToolBar::AddStretch() { layout_->addStretch(); }

} // namespace orv::gui
