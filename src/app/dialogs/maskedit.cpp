/*
 * Edits a motion mask held as two 320 x 240 images: mask_ in masked and unmasked colours, and
 * background_ with the picture. The shown image is the background with the masked pixels painted
 * over it. Execute loads both and runs the editor modally; mouse drags paint tool squares into the
 * mask and the shown image together. Clear and Revert rebuild both images. changed_ drives the
 * close query, and saving writes the mask as BMP through QSaveFile.
 */
#include "app/dialogs/maskedit.h"

#include "app/mask_file.h"
#include "platform/files/ensure_directory.h"
#include "platform/files/join_path.h"
#include "platform/files/path_text.h"
#include "remote/messages/messages.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

namespace orv {

using namespace gui;

namespace {

// showPicture tests for this colour and PaintAt fills with it; any other mask pixel shows as
// unmasked.
constexpr QRgb kMasked = kMaskedColour;
constexpr QRgb kUnmasked = kUnmaskedColour;

} // namespace

void Tmaskedit::BuildForm()
{
    setObjectName("maskedit");
    SetCaption("Mask Editor");
    Image1 = Named(new TImage(this), "Image1");
    Image1->SetBounds(8, 40, kWidth, kHeight);
    Image1->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    Image1->OnMouseMove = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseMove(s, b, sh, x, y);
    };
    Image1->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseUp(s, b, sh, x, y);
    };

    struct Button {
        TSpeedButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        void (Tmaskedit::*click)(QObject*);
        int x;
    };
    const Button buttons[] = {
        {&MaskBtn, "MaskBtn", "Mask", "Select Mask tool", &Tmaskedit::MaskBtnClick, 8},
        {&UnmaskBtn, "UnmaskBtn", "Unmask", "Select UnMask tool", &Tmaskedit::UnmaskBtnClick, 70},
        {&ClearBtn, "ClearBtn", "Clear", "Clear whole mask", &Tmaskedit::ClearBtnClick, 148},
        {&RevertBtn, "RevertBtn", "Revert", "Revert to last saved mask", &Tmaskedit::RevertBtnClick, 210},
        {&SaveBtn, "SaveBtn", "Save", "Save Mask and Exit", &Tmaskedit::SaveBtnClick, 272},
    };
    for (const Button& b : buttons) {
        *b.button = Named(new TSpeedButton(this, b.caption), b.name);
        (*b.button)->SetHint(b.hint);
        (*b.button)->setGeometry(b.x, 8, 56, 25);
        (*b.button)->OnClick = [this, click = b.click](QObject* s) { (this->*click)(s); };
    }

    ToolSizeLabel = Named(new TLabel(this, "Tool Size"), "ToolSizeLabel");
    ToolSizeLabel->setGeometry(8, 290, 64, 20);
    for (size_t i = 0; i < kToolSizes.size(); ++i) {
        const std::string size = std::to_string(kToolSizes[i]);
        auto* b = new TSpeedButton(this, size);
        b->setObjectName(QString::fromStdString("Size" + size + "Btn"));
        b->setGeometry(76 + static_cast<int>(i) * 36, 287, 32, 25);
        b->OnClick = [this](QObject* s) { SizeBtnClick(s); };
        SizeBtns[i] = b;
    }
    OnCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    resize(kWidth + 16, 320);
    // Set here so the Mask button and the size-8 button start pressed.
    setTool(Tool::Mask);
    setToolSize(kStartToolSize);
    mask_ = background_ = WhiteMaskPicture();
    showPicture();
}

bool Tmaskedit::Execute(const std::string& maskFolder, const std::string& pictureFile, bool halfTurn)
{
    folder_ = maskFolder;
    pictureFile_ = pictureFile;
    halfTurn_ = halfTurn;
    // Cleared on each run, since the form is reused: a save in an earlier run must not make this
    // one return true.
    changed_ = mouseDown_ = saved_ = false;
    loadBackground();
    loadMask();
    showPicture();
    ShowModal();
    return saved_;
}

std::string Tmaskedit::MaskPath() const { return JoinPath(folder_, kMaskFileName); }

void Tmaskedit::loadMask() { mask_ = LoadMaskFile(MaskPath()); }

void Tmaskedit::loadBackground() { background_ = LoadMaskBackground(pictureFile_, halfTurn_); }

void Tmaskedit::showPicture()
{
    QImage& shown = Image1->Picture().Image();
    // Converted to RGB32 so that setPixel can write the masked colour straight in.
    shown = background_.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (mask_.pixel(x, y) == kMasked)
                shown.setPixel(x, y, kMasked);
    Image1->update();
}

TRect Tmaskedit::ToolSquare(int x, int y, int size)
{
    // Clamping keeps the whole square inside the image. With size 8, a click at x = 1 gives left =
    // clamp(-3, 0, 312) = 0, and one at x = 319 gives clamp(315, 0, 312) = 312.
    const int left = std::clamp(x - size / 2, 0, kWidth - size);
    const int top = std::clamp(y - size / 2, 0, kHeight - size);
    return Bounds(left, top, size, size);
}

void Tmaskedit::PaintAt(int x, int y)
{
    const QRect square = ToolSquare(x, y, toolSize_).ToQRect();
    QImage& shown = Image1->Picture().Image();
    if (tool_ == Tool::Mask) {
        // Masking fills both images with the masked colour. Unmasking fills only the mask, then
        // copies the background's own pixels into the shown image so the picture reappears.
        QPainter(&mask_).fillRect(square, QColor(kMasked));
        QPainter(&shown).fillRect(square, QColor(kMasked));
    } else {
        QPainter(&mask_).fillRect(square, QColor(kUnmasked));
        QPainter(&shown).drawImage(square.topLeft(), background_, square);
    }
    Image1->update(square);
    changed_ = true;
}

void Tmaskedit::setTool(Tool tool)
{
    tool_ = tool;
    MaskBtn->SetDown(tool == Tool::Mask);
    UnmaskBtn->SetDown(tool == Tool::Unmask);
}

void Tmaskedit::setToolSize(int size)
{
    toolSize_ = size;
    for (size_t i = 0; i < kToolSizes.size(); ++i)
        SizeBtns[i]->SetDown(kToolSizes[i] == size);
}

void Tmaskedit::MaskBtnClick(QObject*) { setTool(Tool::Mask); }
void Tmaskedit::UnmaskBtnClick(QObject*) { setTool(Tool::Unmask); }

void Tmaskedit::SizeBtnClick(QObject* sender)
{
    // The sender's place among SizeBtns picks the size from kToolSizes; any other sender changes
    // nothing.
    for (size_t i = 0; i < kToolSizes.size(); ++i)
        if (sender == SizeBtns[i])
            setToolSize(kToolSizes[i]);
}

void Tmaskedit::ClearBtnClick(QObject*)
{
    mask_ = WhiteMaskPicture();
    // The background is read again and every red square goes. changed_ is set although nothing is
    // saved yet, so closing asks.
    loadBackground();
    showPicture();
    changed_ = true;
}

void Tmaskedit::RevertBtnClick(QObject*)
{
    // Reverting reads mask.bmp from disk again but still counts as a change, so closing afterwards
    // asks whether to save.
    loadBackground();
    loadMask();
    showPicture();
    changed_ = true;
}

bool Tmaskedit::saveMask()
{
    // A camera's folder exists only once something was written into it.
    if (!EnsureDirectory(folder_))
        return false; // reported as a folder that cannot be made
    const std::string path = MaskPath();
    QSaveFile file(PathToQString(path));
    // With this fallback the file is written in place when no temporary file can be made beside
    // it.
    file.setDirectWriteFallback(true); // a writable mask.bmp in a folder that is not
    QString reason;
    if (file.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&file, "bmp");
        // commit() puts the temporary file in place of mask.bmp only after the whole image was
        // written, so a failed write leaves the old mask.
        if (writer.write(mask_) && file.commit()) {
            changed_ = false;
            saved_ = true;
            return true;
        }
        // The writer's own error when it has one, else the file's, such as a full disk during
        // commit.
        reason = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
    } else {
        reason = file.errorString();
    }
    MessageDlg("Cannot write \"" + path + "\". " + reason.toStdString(), TMsgDlgType::mtError, mbOK);
    return false;
}

void Tmaskedit::SaveBtnClick(QObject*)
{
    // On failure the editor stays open; saveMask has already shown the reason.
    if (saveMask())
        SetModalResult(mrOk);
}

void Tmaskedit::FormCloseQuery(QObject*, bool& canClose)
{
    // An unchanged mask closes without asking.
    if (!changed_)
        return;
    switch (MessageDlg(LoadResString(msg::MaskChangedSave), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes: canClose = saveMask(); break; // a failed write keeps the editor open
    case mrNo: break;
    // Cancel, and any answer other than Yes or No, keeps the editor open.
    default: canClose = false; break;
    }
}

void Tmaskedit::Image1MouseDown(QObject*, TMouseButton, TShiftState, int x, int y)
{
    mouseDown_ = true;
    // A single click paints too, not only a drag.
    PaintAt(x, y);
}

void Tmaskedit::Image1MouseMove(QObject*, TMouseButton, TShiftState, int x, int y)
{
    if (mouseDown_)
        PaintAt(x, y);
}

void Tmaskedit::Image1MouseUp(QObject*, TMouseButton, TShiftState, int, int) { mouseDown_ = false; }

} // namespace orv
