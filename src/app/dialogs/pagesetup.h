// "Page Setup": how many pictures a printed page takes, as rows and
// columns of 1 to 6 each.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <cstdint>

namespace orv {

class Tpagesetup : public gui::TForm {
public:
    static constexpr int kMinCells = 1;
    static constexpr int kMaxCells = 6;

    void BuildForm() override;

    // Shows rows and columns; closed with OK, returns true with the boxes'
    // values in both, else leaves them.
    bool Execute(int32_t& rows, int32_t& columns);

    gui::TLabel* Label1 = nullptr; // "Print images using"
    gui::TSpinEdit* RowsEdit = nullptr;
    gui::TLabel* Label2 = nullptr; // "rows and "
    gui::TSpinEdit* ColumnsEdit = nullptr;
    gui::TLabel* Label3 = nullptr; // "columns"
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;
};

} // namespace orv
