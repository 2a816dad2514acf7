// "Extra Function Editor": the sixteen user-defined functions of a camera
// type, one row each (enabled, name, URL, hint, browse to).
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "remote/cameras/user_function_table.h"

#include <array>

namespace orv {

class Textraedit : public gui::TForm {
public:
    static constexpr int kRows = UserFunctionLayout::Count;

    void BuildForm() override;

    // Fills the sixteen rows from the table; on OK writes all sixteen
    // entries back. True on OK.
    bool Execute(UserFunctionTable& table);

    // Row n - 1 for function n.
    std::array<gui::TCheckBox*, kRows> EnabledChecks{}; // captions "1".."16"
    std::array<gui::TEdit*, kRows> NameEdits{};
    std::array<gui::TEdit*, kRows> UrlEdits{};
    std::array<gui::TEdit*, kRows> HintEdits{};
    std::array<gui::TCheckBox*, kRows> BrowseChecks{};
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
