// "Extra Functions": a stay-on-top panel of sixteen buttons, one per
// user-defined function of the current camera's record: the entry's name
// as caption, its hint as tooltip, enabled by the entry. A button only asks
// the main window to send; closing the panel releases the main window's
// "udbutton".
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "remote/cameras/user_function_table.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orv {

class Tuserdefined : public gui::TForm {
public:
    void BuildForm() override;

    // Copies the table and shows it on the buttons.
    void Setup(const UserFunctionTable& table);
    const UserFunctionTable& Table() const { return table_; }

    // The main window's side, wired by it.
    std::function<void(int32_t function)> SendUserFunction; // 1..16
    std::function<void()> OnPanelClosed;

    // ----- handlers
    void FunctionClick(int function);
    void FormClose(QObject* sender, gui::TCloseAction& action);

    // Function n is FunctionButtons[n - 1], object name "Function<n>".
    std::array<gui::TButton*, UserFunctionLayout::Count> FunctionButtons{};

private:
    UserFunctionTable table_;
};

} // namespace orv
