/*
 * Builds the panel's buttons and keeps them in step with a copy of the camera's function table. A
 * click forwards the button's 1-based number to SendUserFunction, and closing the form calls
 * OnPanelClosed; each happens only when the main window has wired it.
 */
#include "app/dialogs/userdefined.h"

#include "remote/captions/escape_ampersands.h"

#include <string>

namespace orv {

using namespace gui;

namespace {

// Two columns of eight buttons.
constexpr int kRowsPerColumn = 8, kButtonWidth = 130, kButtonHeight = 25, kGap = 4, kPad = 8;

} // namespace

void Tuserdefined::BuildForm()
{
    setObjectName("userdefined");
    SetCaption("Extra Functions");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    for (int i = 0; i < UserFunctionLayout::Count; ++i) {
        const int n = i + 1;
        auto* b = new TButton(this);
        b->setObjectName(QString::fromStdString("Function" + std::to_string(n)));
        // Index i fills column i / 8 and row i % 8: function 11 (i = 10) sits at x = 8 + 134 =
        // 142, y = 8 + 2 * 29 = 66.
        b->setGeometry(kPad + (i / kRowsPerColumn) * (kButtonWidth + kGap),
                       kPad + (i % kRowsPerColumn) * (kButtonHeight + kGap), kButtonWidth, kButtonHeight);
        // n is captured by value so each button sends its own number.
        b->OnClick = [this, n](QObject*) { FunctionClick(n); };
        FunctionButtons[size_t(i)] = b;
    }
    OnClose = [this](QObject* s, TCloseAction& action) { FormClose(s, action); };
    // Two columns of eight rows give 280 by 244 pixels.
    resize(2 * kPad + 2 * kButtonWidth + kGap, 2 * kPad + kRowsPerColumn * (kButtonHeight + kGap) - kGap);
    // Shows a default table until the main window calls Setup with the camera's own.
    Setup(UserFunctionTable());
}

void Tuserdefined::Setup(const UserFunctionTable& table)
{
    table_ = table;
    for (int n = 1; n <= UserFunctionLayout::Count; ++n) {
        const UserFunction f = table_.Entry(n);
        TButton* b = FunctionButtons[size_t(n - 1)];
        // The host's names are shown as written: "&" marks no accelerator.
        b->setText(EscapeAmpersands(ToQString(f.name)));
        b->setToolTip(ToQString(f.hint));
        b->setEnabled(f.enabled);
    }
}

void Tuserdefined::FunctionClick(int function)
{
    if (SendUserFunction)
        SendUserFunction(function);
}

void Tuserdefined::FormClose(QObject*, TCloseAction&)
{
    if (OnPanelClosed)
        OnPanelClosed();
}

} // namespace orv
