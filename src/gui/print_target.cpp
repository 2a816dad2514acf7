#include "gui/print_target.h"

#include "platform/program_folder.h"
#include "gui/canvas.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <cstdlib>

namespace orv::gui {

namespace {

QPageLayout::Orientation OrientationOf(bool landscape)
{
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void RequireClosed(bool printing)
{
    if (printing)
        throw PrintError("The orientation cannot change while a document is printing");
}

class PrinterPrintTarget : public TPrintTarget {
public:
    explicit PrinterPrintTarget(const std::string& queue) : printer_(QPrinter::HighResolution)
    {
        if (!queue.empty())
            printer_.setPrinterName(ToQString(queue));
    }
    ~PrinterPrintTarget() override { Abort(); }

    void BeginDoc(const std::string& title) override
    {
        if (Printing())
            throw PrintError("Printing in progress");
        printer_.setDocName(ToQString(title));
        if (!painter_.begin(&printer_))
            throw PrintError("Printer \"" + Description() + "\" cannot start a document");
    }
    void NewPage() override
    {
        if (!Printing() || !printer_.newPage())
            throw PrintError("Printer \"" + Description() + "\" cannot start a new page");
    }
    void EndDoc() override
    {
        if (Printing() && !painter_.end())
            throw PrintError("Printer \"" + Description() + "\" failed to print the document");
    }
    void Abort() override
    {
        if (!Printing())
            return;
        printer_.abort();
        painter_.end();
    }
    bool Printing() const override { return painter_.isActive(); }
    QPainter& Painter() override { return painter_; }
    QSize PageSize() const override { return QSize(printer_.width(), printer_.height()); }
    int Resolution() const override { return printer_.resolution(); }
    bool Landscape() const override { return printer_.pageLayout().orientation() == QPageLayout::Landscape; }
    void SetLandscape(bool landscape) override
    {
        RequireClosed(Printing());
        printer_.setPageOrientation(OrientationOf(landscape));
    }
    std::string Description() const override { return FromQString(printer_.printerName()); }

private:
    QPrinter printer_;
    QPainter painter_;
};

} // namespace

std::unique_ptr<TPrintTarget> MakePrinterPrintTarget(const std::string& queue)
{
    return std::make_unique<PrinterPrintTarget>(queue);
}

// ----- PDF files

PdfFilePrintTarget::PdfFilePrintTarget(std::function<std::string()> nextFile) : nextFile_(std::move(nextFile)) {}

PdfFilePrintTarget::~PdfFilePrintTarget() { Abort(); }

void PdfFilePrintTarget::BeginDoc(const std::string& title)
{
    if (Printing())
        throw PrintError("Printing in progress");
    file_ = nextFile_();
    auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(file_));
    writer->setResolution(kResolution);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageOrientation(OrientationOf(landscape_));
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer->setTitle(ToQString(title));
    writer->setCreator(QStringLiteral("Orvalen Remote Control"));
    if (!painter_.begin(writer.get())) {
        QFile::remove(QString::fromStdString(file_));
        throw PrintError("Cannot create file \"" + file_ + "\"");
    }
    writer_ = std::move(writer);
}

void PdfFilePrintTarget::NewPage()
{
    if (!writer_ || !writer_->newPage())
        throw PrintError("Cannot add a page to \"" + file_ + "\"");
}

void PdfFilePrintTarget::EndDoc()
{
    if (!writer_)
        return;
    const bool ended = painter_.end();
    writer_.reset();
    if (!ended || !QFile::exists(QString::fromStdString(file_)))
        throw PrintError("Error writing to \"" + file_ + "\"");
}

void PdfFilePrintTarget::Abort()
{
    if (!writer_)
        return;
    painter_.end();
    writer_.reset();
    QFile::remove(QString::fromStdString(file_));
}

QPainter& PdfFilePrintTarget::Painter()
{
    if (!writer_)
        throw PrintError("No document is printing");
    return painter_;
}

QSize PdfFilePrintTarget::PageSize() const
{
    const QPageLayout layout(QPageSize(QPageSize::A4), OrientationOf(landscape_), QMarginsF(0, 0, 0, 0));
    return layout.fullRectPixels(kResolution).size();
}

void PdfFilePrintTarget::SetLandscape(bool landscape)
{
    RequireClosed(Printing());
    landscape_ = landscape;
}

std::string PdfFilePrintTarget::Description() const { return "PDF files"; }

std::string NextPrintFileName()
{
    const char* dir = std::getenv("ORVRC_PRINT_DIR");
    QString folder = dir && *dir ? QString::fromLocal8Bit(dir) : QString::fromStdString(ProgramFolder());
    QDir().mkpath(folder);
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "print-%04d.pdf", n);
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (!QFile::exists(path))
            return path.toStdString();
    }
}

// ----- pictures in memory

ImagePrintTarget::ImagePrintTarget(QSize page, int resolution) : page_(page), resolution_(resolution) {}

ImagePrintTarget::~ImagePrintTarget() { Abort(); }

void ImagePrintTarget::BeginDoc(const std::string& title)
{
    if (printing_)
        throw PrintError("Printing in progress");
    open_ = Document{title, {}};
    printing_ = true;
    ++jobs_;
    startPage();
}

void ImagePrintTarget::startPage()
{
    current_ = QImage(PageSize(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(resolution_ / 0.0254);
    current_.setDotsPerMeterX(dotsPerMeter); // fonts in points get the page's scale
    current_.setDotsPerMeterY(dotsPerMeter);
    current_.fill(Qt::white);
    painter_.begin(&current_);
}

void ImagePrintTarget::finishPage()
{
    painter_.end();
    open_.pages.push_back(current_);
    current_ = QImage();
}

void ImagePrintTarget::NewPage()
{
    if (!printing_)
        throw PrintError("No document is printing");
    finishPage();
    startPage();
}

void ImagePrintTarget::EndDoc()
{
    if (!printing_)
        return;
    finishPage();
    documents_.push_back(std::move(open_));
    open_ = Document{};
    printing_ = false;
}

void ImagePrintTarget::Abort()
{
    if (!printing_)
        return;
    painter_.end();
    current_ = QImage();
    open_ = Document{};
    printing_ = false;
}

QPainter& ImagePrintTarget::Painter()
{
    if (!printing_)
        throw PrintError("No document is printing");
    return painter_;
}

QSize ImagePrintTarget::PageSize() const { return landscape_ ? page_.transposed() : page_; }

void ImagePrintTarget::SetLandscape(bool landscape)
{
    RequireClosed(printing_);
    landscape_ = landscape;
}

std::unique_ptr<TPrintTarget> DefaultPrintTarget()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return MakePrinterPrintTarget();
    return std::make_unique<PdfFilePrintTarget>(NextPrintFileName);
}

} // namespace orv::gui
