// "Mask Editor": the motion-detection mask of a camera, painted over its last
// picture. The mask is "mask.bmp" in the mask folder, 320 x 240 at 24 bits:
// white where motion counts, pure red where it is masked. The tool (Mask or
// Unmask) paints a square of 2 to 32 pixels centred on the mouse.
#pragma once

#include "app/mask_file.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/scroll_box.h"

#include <QImage>
#include <array>
#include <string>

namespace orv {

class Tmaskedit : public gui::TForm {
public:
    static constexpr int kWidth = kMaskWidth;
    static constexpr int kHeight = kMaskHeight;
    static constexpr std::array<int, 5> kToolSizes = {2, 4, 8, 16, 32};
    static constexpr int kStartToolSize = 8;
    static constexpr const char* kMaskFileName = "mask.bmp";
    enum class Tool { Mask, Unmask };

    void BuildForm() override;

    // Edits maskFolder/mask.bmp over the picture file (decoded; turned half a
    // turn when `halfTurn` is set; stretched to 320 x 240). True when the
    // mask was saved.
    bool Execute(const std::string& maskFolder, const std::string& pictureFile, bool halfTurn);

    // The square of the tool size centred on (x, y), moved inside 320 x 240.
    static gui::TRect ToolSquare(int x, int y, int size);
    // Paints the tool's square at (x, y), as the mouse does.
    void PaintAt(int x, int y);

    // ----- state
    const QImage& Mask() const { return mask_; }
    const QImage& Background() const { return background_; }
    const QImage& Shown() const { return Image1->Picture().Image(); }
    bool Changed() const { return changed_; }
    int ToolSize() const { return toolSize_; }
    Tool CurrentTool() const { return tool_; }
    std::string MaskPath() const;

    // ----- handlers
    void MaskBtnClick(QObject* sender);
    void UnmaskBtnClick(QObject* sender);
    void SizeBtnClick(QObject* sender);
    void ClearBtnClick(QObject* sender);
    void RevertBtnClick(QObject* sender);
    void SaveBtnClick(QObject* sender);
    void Image1MouseDown(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void Image1MouseMove(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void Image1MouseUp(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void FormCloseQuery(QObject* sender, bool& canClose);

    // ----- controls
    gui::TImage* Image1 = nullptr;
    gui::TSpeedButton* MaskBtn = nullptr;
    gui::TSpeedButton* UnmaskBtn = nullptr;
    gui::TLabel* ToolSizeLabel = nullptr;
    std::array<gui::TSpeedButton*, 5> SizeBtns{};
    gui::TSpeedButton* ClearBtn = nullptr;
    gui::TSpeedButton* RevertBtn = nullptr;
    gui::TSpeedButton* SaveBtn = nullptr;

private:
    // The mask all white, then the red of mask.bmp where it can be read.
    void loadMask();
    // The picture, or white where it cannot be read.
    void loadBackground();
    // The background with the mask's red on it.
    void showPicture();
    // Writes mask.bmp; false (after telling the user why) when it cannot.
    bool saveMask();
    void setTool(Tool tool);
    void setToolSize(int size);

    std::string folder_, pictureFile_;
    bool halfTurn_ = false;
    QImage mask_, background_;
    Tool tool_ = Tool::Mask;
    int toolSize_ = kStartToolSize;
    bool mouseDown_ = false;
    bool changed_ = false;
    bool saved_ = false;
};

} // namespace orv
