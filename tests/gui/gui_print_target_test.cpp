// Print targets: documents begin, take pages and end or abort; plain text
// runs onto new pages when a page is full; the PDF backend's files are read
// back by pdftotext and pdfinfo, chosen through the save dialog, and never
// left behind half written; the setup dialog belongs to print queues.
#include "gui/print_target.h"
#include "gui/print_text.h"
#include "gui/services.h"
#include "support/run_tool.h"
#include "support/scoped_state.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace orv::gui;

namespace {

// The value of one "Key:   value" line of pdfinfo's output.
std::string InfoField(const std::string& info, const std::string& key)
{
    const size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos)
        return "<no " + key + ">";
    size_t start = info.find_first_not_of(' ', at + key.size() + 2);
    return info.substr(start, info.find('\n', start) - start);
}

int BlackPixelRows(const QImage& page)
{
    int rows = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

// Prints a page of noise that no 16 KiB file holds, under a file-size limit
// of that (a full disk): the error EndDoc reports, nullopt when it reported
// none.
std::optional<std::string> PrintCutShort(PdfFilePrintTarget& target, const std::string& title)
{
    QImage noise(300, 300, QImage::Format_RGB32);
    uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (state = state * 1103515245u + 12345u) >> 8);
    orvtest::ScopedFileSizeLimit limit(16 * 1024);
    if (!limit.active()) {
        ADD_FAILURE() << "no file-size limit could be set";
        return std::nullopt;
    }
    target.BeginDoc(title);
    target.Painter().drawImage(QRect(0, 0, 2000, 2000), noise);
    try {
        target.EndDoc();
    } catch (const PrintError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

TEST(GuiPrintTarget, ImageTargetKeepsEndedDocumentsAndDropsAbortedOnes)
{
    ImagePrintTarget target(QSize(200, 300));
    target.Abort(); // nothing open: nothing happens
    target.BeginDoc("first");
    EXPECT_THROW(target.SetLandscape(true), PrintError);
    target.Painter().fillRect(QRect(0, 0, 10, 10), Qt::red);
    target.NewPage();
    target.EndDoc();
    target.BeginDoc("second");
    target.Abort();
    EXPECT_FALSE(target.Printing());
    target.SetLandscape(true);
    EXPECT_EQ(target.PageSize(), QSize(300, 200));
    EXPECT_EQ(target.Jobs(), 2);
    ASSERT_EQ(target.Documents().size(), 1u);
    const auto& doc = target.Documents()[0];
    EXPECT_EQ(doc.title, "first");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(doc.pages[1].pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_THROW(target.Painter(), PrintError);
}

TEST(GuiPrintText, LinesRunOntoANewPageWhenThePageIsFull)
{
    ImagePrintTarget target(QSize(400, 300), 100); // a small page at 100 dpi: a dozen lines
    std::vector<std::string> lines(40, "XXXXXXXX");
    PrintTextLines(target, "log", lines);
    ASSERT_EQ(target.Documents().size(), 1u);
    const auto& pages = target.Documents()[0].pages;
    ASSERT_GE(pages.size(), 3u);
    EXPECT_GT(BlackPixelRows(pages[0]), 0);
    EXPECT_GT(BlackPixelRows(pages.back()), 0);
    // Nothing drawn inside the top margin.
    for (int x = 0; x < pages[0].width(); ++x)
        ASSERT_EQ(pages[0].pixel(x, 5), qRgb(255, 255, 255));
}

TEST(GuiPrintText, PdfFileReadsBackLineByLine)
{
    orvtest::ScratchHome home;
    const std::string file = home.file("log.pdf");
    PdfFilePrintTarget target([&] { return file; });
    PrintTextLines(target, "Error Log", {"Print of a log", "", "first line", "second\tline"});
    EXPECT_EQ(target.LastFile(), file);
    const std::string text = orvtest::runTool("pdftotext", {"-layout", file, "-"});
    EXPECT_NE(text.find("Print of a log\n\nfirst line\nsecond"), std::string::npos) << text;
    const std::string info = "\n" + orvtest::runTool("pdfinfo", {file});
    EXPECT_EQ(InfoField(info, "Pages"), "1");
    EXPECT_EQ(InfoField(info, "Title"), "Error Log");
}

TEST(GuiPrintTarget, AbortedPdfLeavesNoFileAndEachDocumentGetsANewName)
{
    orvtest::ScratchHome home;
    qputenv("ORVRC_PRINT_DIR", QByteArray::fromStdString(home.path()));
    PdfFilePrintTarget target(NextPrintFileName);
    target.BeginDoc("one");
    target.EndDoc();
    const std::string first = target.LastFile();
    target.BeginDoc("two");
    const std::string second = target.LastFile();
    EXPECT_NE(first, second);
    target.Abort();
    qunsetenv("ORVRC_PRINT_DIR");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(second)));
    EXPECT_EQ(first, home.file("print-0001.pdf"));
}

// Choosing the file may run a dialog, whose loop runs anything meanwhile:
// the document keeps the title it was begun with.
TEST(GuiPrintTarget, TheTitleIsTheOneGivenWhateverHappensWhileTheFileIsChosen)
{
    orvtest::ScratchHome home;
    const std::string file = home.file("titled.pdf");
    std::string title = "Event Log";
    PdfFilePrintTarget target([&] {
        title = "a text that took the title's place while the dialog was open";
        return file;
    });
    target.BeginDoc(title);
    target.EndDoc();
    EXPECT_EQ(InfoField("\n" + orvtest::runTool("pdfinfo", {file}), "Title"), "Event Log");
}

TEST(GuiPrintTarget, APdfThatCannotBeWrittenIsReportedAndNotLeftBehind)
{
    orvtest::ScratchHome home;
    // A folder that is not there: the document cannot even start.
    PdfFilePrintTarget missing([&] { return home.file("no-such-folder/page.pdf"); });
    EXPECT_THROW(missing.BeginDoc("page"), PrintError);
    EXPECT_FALSE(missing.Printing());

    // A file cut short by a full disk (here a file-size limit).
    const std::string file = home.file("big.pdf");
    PdfFilePrintTarget target([&] { return file; });
    const std::optional<std::string> error = PrintCutShort(target, "big");
    ASSERT_TRUE(error) << "a PDF cut short was reported as printed";
    EXPECT_NE(error->find(file), std::string::npos) << *error;
    EXPECT_FALSE(target.Printing());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

// A page printed over a file already there: aborted or cut short by a full
// disk it leaves that file's bytes (and nothing of its own); ended whole it
// takes its place.
TEST(GuiPrintTarget, OverAnExistingFileOnlyAWholePageTakesItsPlace)
{
    orvtest::ScratchFolder folder;
    const std::string file = folder.file("page.pdf");
    ASSERT_TRUE(orvtest::writeFile(file, "the page printed yesterday"));
    PdfFilePrintTarget target([&] { return file; });
    const auto onlyTheFile = [&] { return orvtest::folderEntries(folder.path()) == std::vector<std::string>{"page.pdf"}; };

    target.BeginDoc("aborted");
    target.Painter().fillRect(QRect(0, 0, 100, 100), Qt::red);
    target.Abort();
    EXPECT_EQ(orvtest::readFile(file), "the page printed yesterday");
    EXPECT_TRUE(onlyTheFile());

    EXPECT_TRUE(PrintCutShort(target, "cut short"));
    EXPECT_EQ(orvtest::readFile(file), "the page printed yesterday");
    EXPECT_TRUE(onlyTheFile());

    target.BeginDoc("whole");
    target.EndDoc();
    EXPECT_EQ(InfoField("\n" + orvtest::runTool("pdfinfo", {file}), "Title"), "whole");
    EXPECT_TRUE(onlyTheFile());
}

TEST(GuiPrintTarget, EachPdfIsChosenThroughTheSaveDialogUnlessAFolderIsSet)
{
    orvtest::ScratchHome home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(home.path()));
    qunsetenv("ORVRC_PRINT_DIR");
    std::vector<FileDialogRequest> asked;
    std::string answer;
    ScopedServices dialogs({.saveFile = [&](const FileDialogRequest& r, std::string& name) {
        asked.push_back(r);
        name = answer;
        return !answer.empty();
    }});
    EXPECT_EQ(ChoosePrintFile(), ""); // cancelled
    answer = home.file("mine");
    EXPECT_EQ(ChoosePrintFile(), home.file("mine.pdf"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].fileName, home.file("print-0001.pdf")); // in the current (data) folder
    EXPECT_EQ(asked[0].filter, "PDF Files|*.pdf");

    orvtest::ScratchFolder unattended;
    qputenv("ORVRC_PRINT_DIR", QByteArray::fromStdString(unattended.path()));
    EXPECT_EQ(ChoosePrintFile(), unattended.file("print-0001.pdf"));
    qunsetenv("ORVRC_PRINT_DIR");
    EXPECT_EQ(asked.size(), 2u);
    QDir::setCurrent(previous);
}

TEST(GuiPrintTarget, TheSetupDialogIsOnlyForAPrintQueue)
{
    std::vector<QPrinter*> shown;
    ScopedServices dialogs({.printerSetup = [&](QPrinter& printer) {
        shown.push_back(&printer);
        return true;
    }});
    ImagePrintTarget pictures;
    PdfFilePrintTarget files([] { return std::string(); });
    EXPECT_FALSE(PrinterSetupDialog(pictures));
    EXPECT_FALSE(PrinterSetupDialog(files));
    EXPECT_TRUE(shown.empty());
    std::unique_ptr<TPrintTarget> queue = MakePrinterPrintTarget("orvrc-test-queue");
    EXPECT_TRUE(PrinterSetupDialog(*queue));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], queue->Queue());
}
