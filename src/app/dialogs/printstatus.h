// "Print Status": the page being filled, drawn as a sketch with its cells
// (green: taken), its layout and orientation, and the page sent to the
// printer or cancelled from here.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/scroll_box.h"

namespace orv {

class tacprinter;

class Tprintstatus : public gui::TForm {
public:
    static constexpr int kSketchSide = 140;

    void BuildForm() override;

    // Shows the printer's state modally; its buttons act on the printer.
    void Execute(tacprinter& printer);

    // Draws the sketch of the printer's page into the picture.
    void DrawSketch(const tacprinter& printer);

    void CancelBtnClick(QObject* sender);
    void SendBtnClick(QObject* sender);

    gui::TLabel* OrientationValue = nullptr;
    gui::TLabel* ColumnsValue = nullptr;
    gui::TLabel* RowsValue = nullptr;
    gui::TLabel* TotalValue = nullptr;
    gui::TLabel* CurrentValue = nullptr;
    gui::TImage* Image1 = nullptr;
    gui::TButton* CancelBtn = nullptr; // "Cancel Printing"
    gui::TButton* SendBtn = nullptr;   // "Send to Printer"
    gui::TButton* CloseBtn = nullptr;

private:
    tacprinter* printer_ = nullptr;
};

} // namespace orv
