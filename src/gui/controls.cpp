/*
 * Wraps Qt widgets as the library's plain controls. Each constructor connects the Qt signal
 * matching the library event (clicked, toggled, valueChanged or textChanged) to Fire on the
 * control's handler, and setters turn std::string and TColor values into Qt's. Labels and panels
 * keep the raw caption for their getters and show it through StripAccelChars. TPanel paints its
 * own background, bevel and caption, and TSpeedButton overrides Qt's check toggling so that only
 * SetDown changes its state.
 */
#include "gui/controls.h"

#include "gui/form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>

namespace orv::gui {

std::string StripAccelChars(const std::string& caption)
{
    std::string out;
    // A lone '&' is dropped and "&&" yields one '&' with the second skipped, so "Save && &Exit"
    // becomes "Save & Exit"; a trailing '&' also vanishes.
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

TLabel::TLabel(QWidget* parent, const std::string& caption) : QLabel(parent)
{
    // Plain text keeps a caption such as "<b>" from being read as rich text.
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

void TLabel::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // With ShowAccelChar off, the caption is shown as stored, '&' marks included.
    setText(ToQString(ShowAccelChar ? StripAccelChars(caption) : caption));
}

void TLabel::SetFont(const TFont& font)
{
    setFont(font.ToQFont());
    // The colour is kept for FontColor and also written into the palette, because the QFont alone
    // carries no colour.
    fontColor_ = font.Color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(font.Color));
    setPalette(p);
}

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Only a left-button release inside the label counts as a click, so pressing and then moving
    // off the label does not run OnClick.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
}

TGroupBox::TGroupBox(QWidget* parent, const std::string& caption) : QGroupBox(parent)
{
    SetCaption(caption);
}

void TGroupBox::SetCaption(const std::string& caption)
{
    caption_ = caption;
    setTitle(ToQString(caption));
}

TPanel::TPanel(QWidget* parent, const std::string& caption) : QFrame(parent), caption_(caption) {}

void TPanel::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // paintEvent draws the caption, bevel and colour, so each setter only has to schedule a
    // repaint.
    update();
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    bevelOuter_ = cut;
    update();
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    update();
}

TAlignLayout& TPanel::Docking()
{
    // The layout is made on first use, with a 1-pixel margin when there is a bevel and none for
    // bvNone; the margins are set only here, so a later SetBevelOuter leaves them as they are.
    if (!docking_) {
        docking_ = new TAlignLayout(this);
        docking_->setContentsMargins(bevelOuter_ == TBevelCut::bvNone ? 0 : 1,
                                     bevelOuter_ == TBevelCut::bvNone ? 0 : 1,
                                     bevelOuter_ == TBevelCut::bvNone ? 0 : 1,
                                     bevelOuter_ == TBevelCut::bvNone ? 0 : 1);
    }
    return *docking_;
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TCanvas c(&p);
    c.Brush.Color = color_;
    c.FillRect(Bounds(0, 0, width(), height()));
    if (bevelOuter_ != TBevelCut::bvNone) {
        // A raised bevel is light at the top and left and dark at the bottom and right; a lowered
        // one swaps the two colours.
        const TColor light = bevelOuter_ == TBevelCut::bvRaised ? clBtnHighlight : clBtnShadow;
        const TColor dark = bevelOuter_ == TBevelCut::bvRaised ? clBtnShadow : clBtnHighlight;
        c.Pen.Color = light;
        c.MoveTo(0, height() - 1);
        c.LineTo(0, 0);
        c.LineTo(width() - 1, 0);
        c.Pen.Color = dark;
        c.LineTo(width() - 1, height() - 1);
        // The bottom edge runs on to x -1, one column past the left edge.
        c.LineTo(-1, height() - 1);
    }
    if (!caption_.empty()) {
        p.setPen(ToQColor(clBtnText));
        // The caption is centred over the whole panel with its accelerator marks stripped.
        p.drawText(rect(), Qt::AlignCenter, ToQString(StripAccelChars(caption_)));
    }
}

TButton::TButton(QWidget* parent, const std::string& caption) : QPushButton(parent)
{
    SetCaption(caption);
    QObject::connect(this, &QPushButton::clicked, [this] {
        // OnClick runs first, and only then is ModalResult passed on, and only when the button's
        // top-level window is a TForm; a ModalResult of 0 closes nothing.
        Fire(OnClick, this);
        if (ModalResult != 0)
            if (auto* form = dynamic_cast<TForm*>(window()))
                form->SetModalResult(ModalResult);
    });
}

std::string TButton::Caption() const { return FromQString(text()); }
void TButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }

void TButton::SetDefault(bool on)
{
    setDefault(on);
    setAutoDefault(on);
}

void TButton::SetCancel(bool on)
{
    // The Escape shortcut is made once, on the window the button has at that moment, and presses
    // through Click, so a disabled button ignores it.
    if (on && !cancel_) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window());
        QObject::connect(shortcut, &QShortcut::activated, [this] { Click(); });
    }
    cancel_ = on;
}

void TButton::Click()
{
    // click() emits clicked, so OnClick and the modal result follow just as for a real press; a
    // disabled button does nothing.
    if (isEnabled())
        click();
}

TSpeedButton::TSpeedButton(QWidget* parent, const std::string& caption) : QToolButton(parent)
{
    setAutoRaise(true);
    setCheckable(true);
    // Without focus, pressing the button does not take the focus away from the control the user is
    // working in.
    setFocusPolicy(Qt::NoFocus);
    SetCaption(caption);
    QObject::connect(this, &QToolButton::clicked, [this] { Fire(OnClick, this); });
}

std::string TSpeedButton::Caption() const { return FromQString(text()); }
void TSpeedButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }

void TSpeedButton::SetDown(bool down)
{
    down_ = down;
    // Signals are blocked while the checked state is set, so SetDown runs no handler.
    const QSignalBlocker block(this);
    setChecked(down);
}

void TSpeedButton::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }

void TSpeedButton::Click()
{
    if (isEnabled())
        click();
}

// Qt calls this when a click would toggle the button; putting back down_ keeps user clicks from
// changing it, while clicked still fires OnClick.
void TSpeedButton::nextCheckState()
{
    const QSignalBlocker block(this);
    setChecked(down_);
}

TCheckBox::TCheckBox(QWidget* parent, const std::string& caption) : QCheckBox(ToQString(caption), parent)
{
    // toggled fires for code as well as for the user, so a SetChecked that changes the state runs
    // OnClick, and one with the same value does not.
    QObject::connect(this, &QCheckBox::toggled, [this](bool) { Fire(OnClick, this); });
}

TRadioButton::TRadioButton(QWidget* parent, const std::string& caption)
    : QRadioButton(ToQString(caption), parent)
{
    QObject::connect(this, &QRadioButton::toggled, [this](bool on) {
        // In a group, the button turning off also toggles, but only the newly checked one runs
        // OnClick.
        if (on)
            Fire(OnClick, this);
    });
}

std::string TRadioButton::Caption() const { return FromQString(text()); }

TSpinEdit::TSpinEdit(QWidget* parent, int minValue, int maxValue, int value) : QSpinBox(parent)
{
    setRange(minValue, maxValue);
    // The range is set first, so the starting value is clamped: (0, 100, 150) starts at 100; the
    // handler is connected afterwards, so construction fires no OnChange.
    setValue(value);
    QObject::connect(this, &QSpinBox::valueChanged, [this](int) { Fire(OnChange, this); });
}

int TSpinEdit::TypedValue() const
{
    bool ok = false;
    const int typed = cleanText().trimmed().toInt(&ok);
    // cleanText drops any prefix and suffix: "250" in a 0..100 box gives 250, and "abc" gives the
    // minimum, 0.
    return ok ? typed : minimum();
}

TEdit::TEdit(QWidget* parent, const std::string& text) : QLineEdit(ToQString(text), parent)
{
    // textChanged also fires for SetText, so OnChange runs on changes made by code.
    QObject::connect(this, &QLineEdit::textChanged, [this](const QString&) { Fire(OnChange, this); });
}

std::string TEdit::Text() const { return FromQString(text()); }
void TEdit::SetText(const std::string& text) { setText(ToQString(text)); }

// Any non-zero character hides the text; Qt draws its own mask character whatever c is.
void TEdit::SetPasswordChar(char c) { setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal); }

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] { Fire(OnChange, this); });
}

std::string TMemo::Text() const { return FromQString(toPlainText()); }

void TMemo::SetText(const std::string& text) { setPlainText(ToQString(text)); }

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QString text = toPlainText();
    // Empty text gives no lines rather than one empty line; otherwise "a\n" gives "a" and "".
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(u'\n'))
        lines.push_back(FromQString(line));
    return lines;
}

} // namespace orv::gui
