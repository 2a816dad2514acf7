// Where printed documents go. One interface, three backends:
// - PrinterPrintTarget: a print queue of the system (QPrinter);
// - PdfFilePrintTarget: a new PDF file per document, for machines without a
//   print queue;
// - ImagePrintTarget: pages kept as pictures in memory (tests).
// A document is begun, drawn page by page through Painter(), then ended
// (printed) or aborted (nothing printed, no file left). Device errors raise
// PrintError; a document the user declined to start raises PrintCancelled.
#pragma once

#include "platform/files/atomic_file.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QPrinter;

namespace orv::gui {

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user declined to start the document (no file chosen): nothing to report.
class PrintCancelled : public PrintError {
public:
    PrintCancelled() : PrintError("Printing cancelled") {}
};

class TPrintTarget {
public:
    virtual ~TPrintTarget() = default;

    // Starts a document (one print job) on a first, empty page.
    virtual void BeginDoc(const std::string& title) = 0;
    virtual void NewPage() = 0;
    // Ends the document: the job is printed (or the file complete).
    virtual void EndDoc() = 0;
    // Drops the open document; nothing is printed. Nothing when none is open.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;

    // The painter of the open document's current page.
    virtual QPainter& Painter() = 0;

    // The printable page in device pixels, and the device's dots per inch.
    virtual QSize PageSize() const = 0;
    virtual int Resolution() const = 0;

    // Orientation; changed only while no document is open.
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool landscape) = 0;

    // A name for people: the queue, or the folder of the files.
    virtual std::string Description() const = 0;

    // The printer of a system print queue, for its setup dialog; none for
    // files and pictures.
    virtual QPrinter* Queue() { return nullptr; }
};

// A document through a QPrinter: the base of the queue and the PDF files.
// A document that goes to a file is written under a temporary name beside
// it and takes its place only once ended and checked: one that was not
// written whole (a full disk, a file-size limit) or was aborted is dropped,
// and a file already there under that name stays as it was.
class QPrinterPrintTarget : public TPrintTarget {
public:
    ~QPrinterPrintTarget() override;

    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override;
    QPainter& Painter() override;
    QSize PageSize() const override;
    int Resolution() const override;
    bool Landscape() const override;
    void SetLandscape(bool landscape) override;

    // The file of the last document begun ("" when it went to a queue).
    const std::string& LastFile() const { return file_; }

protected:
    QPrinterPrintTarget();
    // Starts the document on the printer as it is set up now (into file_'s
    // temporary file when it goes to a file).
    void begin(const std::string& title);

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::string file_;

private:
    // Lets go of the open document's file (removed unless committed;
    // nothing when none) and gives the printer its own file name back.
    void releaseFile();
    // A printer with the same settings in place of one whose document could
    // not be written: Qt's PDF writer writes nothing more after a failure.
    void renewPrinter();

    std::unique_ptr<AtomicFile> pending_; // the open document's file
};

// A system print queue ("" = the default queue).
std::unique_ptr<TPrintTarget> MakePrinterPrintTarget(const std::string& queue = "");

// One PDF file per document (A4, 300 dots per inch, the whole sheet), named
// by nextFile at each BeginDoc ("" = the user cancelled: PrintCancelled);
// Abort leaves no file of its own.
class PdfFilePrintTarget : public QPrinterPrintTarget {
public:
    explicit PdfFilePrintTarget(std::function<std::string()> nextFile);

    void BeginDoc(const std::string& title) override;
    std::string Description() const override;

    static constexpr int kResolution = 300;

private:
    std::function<std::string()> nextFile_;
};

// Where PDF files go by default: $ORVRC_PRINT_DIR when set, else the current
// folder (the program makes it the data folder).
std::string PrintFolder();

// The first free name "print-0001.pdf", "print-0002.pdf", ... in PrintFolder().
std::string NextPrintFileName();

// The file of the next PDF document: with $ORVRC_PRINT_DIR set (unattended
// runs) NextPrintFileName() at once; otherwise the save-file dialog,
// proposing NextPrintFileName(); "" when the user cancels.
std::string ChoosePrintFile();

// Pages as pictures (white, 32-bit), kept per finished document.
class ImagePrintTarget : public TPrintTarget {
public:
    explicit ImagePrintTarget(QSize page = QSize(850, 1100), int resolution = 100);
    ~ImagePrintTarget() override;

    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return printing_; }
    QPainter& Painter() override;
    QSize PageSize() const override;
    int Resolution() const override { return resolution_; }
    bool Landscape() const override { return landscape_; }
    void SetLandscape(bool landscape) override;
    std::string Description() const override { return "pictures in memory"; }

    struct Document {
        std::string title;
        std::vector<QImage> pages;
    };
    // The documents ended so far (aborted ones are not kept).
    const std::vector<Document>& Documents() const { return documents_; }
    // Documents begun so far, ended or not.
    int Jobs() const { return jobs_; }

private:
    void startPage();

    void finishPage();

    QSize page_;
    int resolution_;
    bool landscape_ = false;
    bool printing_ = false;
    int jobs_ = 0;
    Document open_;
    QImage current_;
    QPainter painter_;
    std::vector<Document> documents_;
};

// The target of the default print service: the default print queue when the
// system has one, else PDF files (ChoosePrintFile).
std::unique_ptr<TPrintTarget> DefaultPrintTarget();

} // namespace orv::gui
