// The plain controls of the forms, with the GUI library's behaviour where it
// differs from Qt's:
// - TLabel shows "&x" as x (the accelerator mark) and "&&" as "&", with or
//   without a focus control;
// - TCheckBox runs OnClick whenever Checked changes, by the user or by code;
// - TButton with a ModalResult closes its modal form with that result;
// - TSpeedButton's Down changes only by code;
// - TRadioButton runs OnClick when it becomes checked, by the user or by
//   code; radio buttons with one parent (a form, panel or group box) are
//   one group.
#pragma once

#include "gui/align_layout.h"
#include "gui/canvas.h"
#include "gui/events.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <string>
#include <vector>

namespace orv::gui {

// The text a caption shows: accelerator marks removed, "&&" made "&".
std::string StripAccelChars(const std::string& caption);

// Gives a control its member name as Qt object name, by which scripts and
// tests find it; returns the control.
template <class W> W* Named(W* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent, const std::string& caption = "");
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool ShowAccelChar = true;
    TColor FontColor() const { return fontColor_; }
    void SetFont(const TFont& font);
    // The control the label names (its accelerator focuses it).
    QWidget* FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget* control) { setBuddy(control); }
    // A left click on the label (e.g. a web address).
    TNotifyEvent OnClick;
    void Click() { Fire(OnClick, this); }
    std::string Name;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::string caption_;
    TColor fontColor_ = clWindowText;
};

// A framed box with a caption that groups controls (and radio buttons).
class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent, const std::string& caption = "");
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

private:
    std::string caption_;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent, const std::string& caption = "");
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetBevelOuter(TBevelCut cut);
    void SetColor(TColor color);
    TAlignLayout& Docking();
    std::string Name;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::string caption_;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    TColor color_ = clBtnFace;
    TAlignLayout* docking_ = nullptr;
};

class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int ModalResult = 0;
    // Enter (Default) or Escape (Cancel) in the form presses the button.
    void SetDefault(bool on);
    void SetCancel(bool on);
    void Click();
    TNotifyEvent OnClick;
    std::string Name;

private:
    bool cancel_ = false;
};

class TSpeedButton : public QToolButton {
public:
    explicit TSpeedButton(QWidget* parent, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Down() const { return down_; }
    void SetDown(bool down);
    void SetHint(const std::string& hint);
    void Click();
    TNotifyEvent OnClick;
    std::string Name;

protected:
    void nextCheckState() override;

private:
    bool down_ = false;
};

class TCheckBox : public QCheckBox {
public:
    explicit TCheckBox(QWidget* parent, const std::string& caption = "");
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;
    std::string Name;
};

class TRadioButton : public QRadioButton {
public:
    explicit TRadioButton(QWidget* parent, const std::string& caption = "");
    std::string Caption() const;
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;
};

class TSpinEdit : public QSpinBox {
public:
    explicit TSpinEdit(QWidget* parent, int minValue = 0, int maxValue = 100, int value = 0);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    // The number as typed, before the box puts it back in its range (the
    // minimum when the text is not a number), as the library's Value read it.
    int TypedValue() const;
    TNotifyEvent OnChange;
    std::string Name;
};

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent, const std::string& text = "");
    std::string Text() const;
    void SetText(const std::string& text);
    // A non-zero character hides what is typed.
    void SetPasswordChar(char c);
    TNotifyEvent OnChange;
    std::string Name;
};

// A multi-line edit: its lines are kept as they were typed, "\n" between them.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent);
    std::string Text() const;
    void SetText(const std::string& text);
    std::vector<std::string> Lines() const;
    void Clear() { clear(); }
    TNotifyEvent OnChange;
};

} // namespace orv::gui
