/*
 * Provides three print targets: one drawing through a QPrinter to a queue, or to a file when the
 * queue's output is PDF; one writing each document to a PDF file it asks for; and one keeping each
 * page as an image in memory. A file is written to an AtomicFile's temporary path, checked for a
 * whole PDF and only then committed over the named file. Each target runs BeginDoc, Painter and
 * NewPage as needed, then EndDoc or Abort; DefaultPrintTarget picks a queue when any printer
 * exists, else PDF files.
 */
#include "gui/print_target.h"

#include "gui/canvas.h"
#include "gui/services.h"
#include "platform/files/file_error.h"
#include "platform/files/path_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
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

// True when the file holds a whole PDF: a writer stopped short (a full disk,
// a size limit) leaves it without its closing "%%EOF".
bool PdfWrittenWhole(const std::string& file)
{
    QFile f(PathToQString(file));
    // Anything that is not a readable file of at least 8 bytes counts as incomplete.
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly) || f.size() < 8)
        return false;
    constexpr qint64 kTail = 64;
    // Only the tail is read: for a file of 100 bytes, reading starts at offset 36; a file shorter
    // than 64 bytes is read from the start.
    f.seek(std::max<qint64>(0, f.size() - kTail));
    return f.read(kTail).contains("%%EOF");
}

class QueuePrintTarget : public QPrinterPrintTarget {
public:
    explicit QueuePrintTarget(const std::string& queue)
    {
        // An empty queue name keeps the QPrinter's default printer.
        if (!queue.empty())
            printer_->setPrinterName(ToQString(queue));
    }
    void BeginDoc(const std::string& title) override
    {
        // The setup dialog may have sent the queue's output to a file.
        file_ = printer_->outputFormat() == QPrinter::PdfFormat ? PathFromQString(printer_->outputFileName()) : "";
        // An empty file_ makes begin print to the queue; otherwise begin writes through a
        // temporary file.
        begin(title);
    }
    std::string Description() const override { return FromQString(printer_->printerName()); }
    QPrinter* Queue() override { return printer_.get(); }
};

} // namespace

// ----- through a QPrinter

QPrinterPrintTarget::QPrinterPrintTarget() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

QPrinterPrintTarget::~QPrinterPrintTarget() { Abort(); }

void QPrinterPrintTarget::begin(const std::string& title)
{
    // Shared by both QPrinter targets; a second document cannot start while one is open.
    if (Printing())
        throw PrintError("Printing in progress");
    printer_->setDocName(ToQString(title));
    printer_->setCreator(QStringLiteral("Orvalen Remote Control"));
    // Names the destination, the printer or the file, in the error messages below.
    const std::string what = file_.empty() ? "Printer \"" + Description() + "\"" : "\"" + file_ + "\"";
    if (!file_.empty()) {
        try {
            // The document goes to the temporary path, and the named file changes only on Commit.
            pending_ = std::make_unique<AtomicFile>(file_);
        } catch (const FileError&) {
            throw PrintError("Cannot start a document on " + what); // nothing was touched
        }
        // releaseFile later points the printer back at the named file.
        printer_->setOutputFileName(PathToQString(pending_->TemporaryPath()));
    }
    if (!painter_.begin(printer_.get())) {
        // A failed start drops the temporary file and restores the output name before throwing.
        releaseFile();
        throw PrintError("Cannot start a document on " + what);
    }
}

void QPrinterPrintTarget::renewPrinter()
{
    // Copies the old printer's settings into a fresh QPrinter; the printer name is carried over
    // only for native output.
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(printer_->outputFormat());
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(printer_->printerName());
    fresh->setOutputFileName(printer_->outputFileName());
    fresh->setResolution(printer_->resolution());
    fresh->setFullPage(printer_->fullPage());
    fresh->setPageLayout(printer_->pageLayout());
    fresh->setColorMode(printer_->colorMode());
    fresh->setDuplex(printer_->duplex());
    fresh->setCopyCount(printer_->copyCount());
    printer_ = std::move(fresh);
}

void QPrinterPrintTarget::releaseFile()
{
    if (!pending_)
        return;
    pending_.reset(); // removed unless committed
    // The printer then shows the named file again rather than the temporary path.
    printer_->setOutputFileName(PathToQString(file_));
}

void QPrinterPrintTarget::NewPage()
{
    // Throws both when no document is open and when the printer refuses a page.
    if (!Printing() || !printer_->newPage())
        throw PrintError("Cannot start a new page on \"" + (file_.empty() ? Description() : file_) + "\"");
}

void QPrinterPrintTarget::EndDoc()
{
    if (!Printing())
        return;
    const bool ended = painter_.end();
    if (pending_) {
        // A failed end or a PDF without its trailer drops the temporary file and replaces the
        // printer, leaving the named file as it was.
        if (!ended || !PdfWrittenWhole(pending_->TemporaryPath())) {
            releaseFile();
            renewPrinter();
            throw PrintError("Error writing to \"" + file_ + "\"");
        }
        try {
            pending_->Commit();
        } catch (const FileError& e) {
            // When Commit threw before the file was moved, the temporary file is dropped and the
            // error carries the cause.
            if (!pending_->Committed()) {
                releaseFile();
                throw PrintError("Error writing to \"" + file_ + "\": " + e.what());
            }
            // In place; only its folder could not be flushed.
        }
        // After a commit the temporary handle is released and the output name restored.
        releaseFile();
    } else if (!ended) {
        // For a queue only the painter's end can report a failure.
        throw PrintError("Printer \"" + Description() + "\" failed to print the document");
    }
}

void QPrinterPrintTarget::Abort()
{
    if (!Printing())
        return;
    printer_->abort(); // a queue drops the job; a PDF writer still leaves its file
    painter_.end();
    // Drops the temporary file the writer left, so the named file stays as it was.
    releaseFile();
}

// Tied to the painter, so a failed start leaves the target not printing.
bool QPrinterPrintTarget::Printing() const { return painter_.isActive(); }

QPainter& QPrinterPrintTarget::Painter()
{
    if (!Printing())
        throw PrintError("No document is printing");
    return painter_;
}

// In device pixels at the printer's resolution.
QSize QPrinterPrintTarget::PageSize() const { return QSize(printer_->width(), printer_->height()); }

int QPrinterPrintTarget::Resolution() const { return printer_->resolution(); }

bool QPrinterPrintTarget::Landscape() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

void QPrinterPrintTarget::SetLandscape(bool landscape)
{
    // Orientation may only change between documents.
    RequireClosed(Printing());
    printer_->setPageOrientation(OrientationOf(landscape));
}

std::unique_ptr<TPrintTarget> MakePrinterPrintTarget(const std::string& queue)
{
    return std::make_unique<QueuePrintTarget>(queue);
}

// ----- PDF files

PdfFilePrintTarget::PdfFilePrintTarget(std::function<std::string()> nextFile) : nextFile_(std::move(nextFile))
{
    // PDF output on A4 with the full page and no margins, at kResolution.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kResolution);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
}

void PdfFilePrintTarget::BeginDoc(const std::string& title)
{
    if (Printing())
        throw PrintError("Printing in progress");
    // The file dialog's loop runs anything else meanwhile: keep nothing of
    // the caller's by reference across it.
    const std::string docName = title;
    // nextFile_ may run a modal dialog; an empty name means the user cancelled, and PrintCancelled
    // is thrown before the printer is touched.
    const std::string file = nextFile_();
    if (file.empty())
        throw PrintCancelled();
    file_ = file;
    // With file_ set, begin takes the temporary-file path.
    printer_->setOutputFileName(PathToQString(file_));
    begin(docName);
}

std::string PdfFilePrintTarget::Description() const { return "PDF files"; }

std::string PrintFolder()
{
    // A non-empty environment setting wins; otherwise the current directory.
    const char* dir = std::getenv("ORVRC_PRINT_DIR");
    return dir && *dir ? std::string(dir) : PathFromQString(QDir::currentPath());
}

std::string NextPrintFileName()
{
    const QString folder = PathToQString(PrintFolder());
    // Creates the folder when it is missing.
    QDir().mkpath(folder);
    // Takes the first unused number: with only print-0002.pdf present it returns print-0001.pdf;
    // with 0001 and 0002 present, print-0003.pdf.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "print-%04d.pdf", n);
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (!QFile::exists(path))
            return PathFromQString(path);
    }
}

std::string ChoosePrintFile()
{
    const char* dir = std::getenv("ORVRC_PRINT_DIR");
    // With the folder set in the environment no dialog is shown: the next free name is used
    // directly.
    if (dir && *dir)
        return NextPrintFileName();
    const std::string proposed = NextPrintFileName();
    std::string chosen;
    FileDialogRequest request;
    request.title = "Print to PDF File";
    request.filter = "PDF Files|*.pdf";
    request.initialDir = PrintFolder();
    request.fileName = proposed;
    request.defaultExt = "pdf";
    // A cancelled dialog gives an empty string, which PdfFilePrintTarget::BeginDoc turns into
    // PrintCancelled.
    return SaveFileDialog(request, chosen) ? chosen : std::string();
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
    // jobs_ counts every document begun, aborted ones included.
    ++jobs_;
    // The first page opens with the document, so every ended document has at least one page.
    startPage();
}

void ImagePrintTarget::startPage()
{
    current_ = QImage(PageSize(), QImage::Format_RGB32);
    // Converts dots per inch to dots per metre: 300 dpi gives qRound(300 / 0.0254) = 11811.
    const int dotsPerMeter = qRound(resolution_ / 0.0254);
    current_.setDotsPerMeterX(dotsPerMeter); // fonts in points get the page's scale
    current_.setDotsPerMeterY(dotsPerMeter);
    current_.fill(Qt::white);
    painter_.begin(&current_);
}

void ImagePrintTarget::finishPage()
{
    painter_.end();
    // The page is stored only after its painter has ended.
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
    // Resets the moved-from document for the next BeginDoc.
    open_ = Document{};
    printing_ = false;
}

void ImagePrintTarget::Abort()
{
    if (!printing_)
        return;
    painter_.end();
    current_ = QImage();
    // An aborted document's pages are dropped; documents_ keeps only ended ones.
    open_ = Document{};
    printing_ = false;
}

QPainter& ImagePrintTarget::Painter()
{
    if (!printing_)
        throw PrintError("No document is printing");
    return painter_;
}

// Landscape swaps width and height: a 2480 by 3508 page becomes 3508 by 2480.
QSize ImagePrintTarget::PageSize() const { return landscape_ ? page_.transposed() : page_; }

void ImagePrintTarget::SetLandscape(bool landscape)
{
    RequireClosed(printing_);
    landscape_ = landscape;
}

std::unique_ptr<TPrintTarget> DefaultPrintTarget()
{
    // Any installed printer gives a queue target; otherwise each document goes to a PDF file
    // chosen by ChoosePrintFile.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return MakePrinterPrintTarget();
    return std::make_unique<PdfFilePrintTarget>(ChoosePrintFile);
}

} // namespace orv::gui
