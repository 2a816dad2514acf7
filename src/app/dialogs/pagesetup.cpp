/*
 * Builds the page-setup form, with row and column spin boxes between their labels and OK and
 * Cancel buttons. Execute loads the caller's values, runs the form modally and copies the boxes
 * back only when it closes with OK.
 */
#include "app/dialogs/pagesetup.h"

namespace orv {

using namespace gui;

void Tpagesetup::BuildForm()
{
    setObjectName("pagesetup");
    SetCaption("Page Setup");
    resize(380, 92);
    Label1 = new TLabel(this, "Print images using");
    Label1->setGeometry(12, 16, 112, 20);
    // Both spin boxes run from kMinCells to kMaxCells and start at kMinCells until Execute sets
    // them.
    RowsEdit = Named(new TSpinEdit(this, kMinCells, kMaxCells, kMinCells), "RowsEdit");
    RowsEdit->setGeometry(126, 12, 44, 24);
    Label2 = new TLabel(this, "rows and ");
    Label2->setGeometry(178, 16, 64, 20);
    ColumnsEdit = Named(new TSpinEdit(this, kMinCells, kMaxCells, kMinCells), "ColumnsEdit");
    ColumnsEdit->setGeometry(244, 12, 44, 24);
    Label3 = new TLabel(this, "columns");
    Label3->setGeometry(296, 16, 72, 20);
    OKBtn = Named(new TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = mrOk;
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(110, 54, 75, 25);
    CancelBtn = Named(new TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(195, 54, 75, 25);
}

bool Tpagesetup::Execute(int32_t& rows, int32_t& columns)
{
    RowsEdit->SetValue(rows);
    ColumnsEdit->SetValue(columns);
    // Cancel, Escape or closing the window returns here, leaving the caller's rows and columns
    // unchanged.
    if (ShowModal() != mrOk)
        return false;
    rows = RowsEdit->Value();
    columns = ColumnsEdit->Value();
    return true;
}

} // namespace orv
