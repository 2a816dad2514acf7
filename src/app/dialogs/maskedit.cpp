#include "app/dialogs/maskedit.h"

#include "platform/files/join_path.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/bitmaps/rotate_bitmap.h"
#include "remote/messages/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>

namespace orv {

using namespace gui;

namespace {

constexpr QRgb kMasked = qRgb(255, 0, 0);
constexpr QRgb kUnmasked = qRgb(255, 255, 255);
// A mask or picture file larger than this, or a mask declaring a side
// longer than kMaxMaskSide, is not read: it cannot be one the host wrote.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxMaskSide = 8192;
constexpr int64_t kMaxPictureBytes = 256 * 1024 * 1024;

QImage WhitePicture()
{
    QImage image(Tmaskedit::kWidth, Tmaskedit::kHeight, kBitmapFormat);
    image.fill(kUnmasked);
    return image;
}

// The bitmap of a mask file, or a null image when it cannot be read.
QImage ReadMaskFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return {};
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxMaskSide || size.height() > kMaxMaskSide)
        return {};
    return reader.read();
}

// The decoded picture file, or a null image when it cannot be read.
QImage ReadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    const QByteArray bytes = file.readAll();
    JpegDecodeOptions options;
    options.maxPictureBytes = kMaxPictureBytes;
    return DecodeJpeg(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), options);
}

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
    setTool(Tool::Mask);
    setToolSize(kStartToolSize);
    mask_ = background_ = WhitePicture();
    showPicture();
}

bool Tmaskedit::Execute(const std::string& maskFolder, const std::string& pictureFile, bool halfTurn)
{
    folder_ = maskFolder;
    pictureFile_ = pictureFile;
    halfTurn_ = halfTurn;
    changed_ = mouseDown_ = saved_ = false;
    loadBackground();
    loadMask();
    showPicture();
    ShowModal();
    return saved_;
}

std::string Tmaskedit::MaskPath() const { return JoinPath(folder_, kMaskFileName); }

void Tmaskedit::loadMask()
{
    mask_ = WhitePicture();
    const QImage file = ReadMaskFile(QString::fromStdString(MaskPath()));
    if (file.isNull())
        return;
    // A file of another size or depth gives what it has inside 320 x 240.
    const QImage pixels = file.convertToFormat(kBitmapFormat);
    QPainter(&mask_).drawImage(0, 0, pixels, 0, 0, std::min(kWidth, pixels.width()), std::min(kHeight, pixels.height()));
}

void Tmaskedit::loadBackground()
{
    QImage picture = ReadPictureFile(QString::fromStdString(pictureFile_));
    if (picture.isNull()) {
        background_ = WhitePicture();
        return;
    }
    if (halfTurn_) {
        QImage turned;
        RotateBitmap(picture, turned, RotateHalfTurn);
        picture = turned;
    }
    background_ = picture.convertToFormat(kBitmapFormat)
                      .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void Tmaskedit::showPicture()
{
    QImage& shown = Image1->Picture().Image();
    shown = background_.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (mask_.pixel(x, y) == kMasked)
                shown.setPixel(x, y, kMasked);
    Image1->update();
}

TRect Tmaskedit::ToolSquare(int x, int y, int size)
{
    const int left = std::clamp(x - size / 2, 0, kWidth - size);
    const int top = std::clamp(y - size / 2, 0, kHeight - size);
    return Bounds(left, top, size, size);
}

void Tmaskedit::PaintAt(int x, int y)
{
    const QRect square = ToolSquare(x, y, toolSize_).ToQRect();
    QImage& shown = Image1->Picture().Image();
    if (tool_ == Tool::Mask) {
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
    for (size_t i = 0; i < kToolSizes.size(); ++i)
        if (sender == SizeBtns[i])
            setToolSize(kToolSizes[i]);
}

void Tmaskedit::ClearBtnClick(QObject*)
{
    mask_ = WhitePicture();
    loadBackground();
    showPicture();
    changed_ = true;
}

void Tmaskedit::RevertBtnClick(QObject*)
{
    loadBackground();
    loadMask();
    showPicture();
    changed_ = true;
}

bool Tmaskedit::saveMask()
{
    const std::string path = MaskPath();
    QSaveFile file(QString::fromStdString(path));
    file.setDirectWriteFallback(true); // a writable mask.bmp in a folder that is not
    QString reason;
    if (file.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&file, "bmp");
        if (writer.write(mask_) && file.commit()) {
            changed_ = false;
            saved_ = true;
            return true;
        }
        reason = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
    } else {
        reason = file.errorString();
    }
    MessageDlg("Cannot write \"" + path + "\". " + reason.toStdString(), TMsgDlgType::mtError, mbOK);
    return false;
}

void Tmaskedit::SaveBtnClick(QObject*)
{
    if (saveMask())
        SetModalResult(mrOk);
}

void Tmaskedit::FormCloseQuery(QObject*, bool& canClose)
{
    if (!changed_)
        return;
    switch (MessageDlg(LoadResString(msg::MaskChangedSave), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes: canClose = saveMask(); break; // a failed write keeps the editor open
    case mrNo: break;
    default: canClose = false; break;
    }
}

void Tmaskedit::Image1MouseDown(QObject*, TMouseButton, TShiftState, int x, int y)
{
    mouseDown_ = true;
    PaintAt(x, y);
}

void Tmaskedit::Image1MouseMove(QObject*, TMouseButton, TShiftState, int x, int y)
{
    if (mouseDown_)
        PaintAt(x, y);
}

void Tmaskedit::Image1MouseUp(QObject*, TMouseButton, TShiftState, int, int) { mouseDown_ = false; }

} // namespace orv
