// The main window's printing commands on the picture printer it makes at
// start-up: the current picture printed (from its JPEG bytes on an 8-bit
// screen), page setup stored only once the printer took it, the print
// dialog only for a print queue, the status dialog, send and cancel, the
// page still open at close printed, and pictures that keep arriving while
// the page's file is chosen in the real file dialog.
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/printstatus.h"
#include "main_window_fixture.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/run_tool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

using namespace orv;
using orvtest::MainWindowTest;

namespace {

QImage Solid(QSize size, QColor colour)
{
    QImage image(size, kBitmapFormat);
    image.fill(colour);
    return image;
}

CurrentPicture PictureOf(QSize size, QColor colour)
{
    std::string jpeg;
    EXPECT_TRUE(EncodeJpeg(Solid(size, colour), 95, jpeg));
    return CurrentPicture::FromJpeg(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
}

} // namespace

class PrintCommandsTest : public MainWindowTest {
protected:
    // The window prints to pages in memory (1000 x 1400).
    Torvmain& startPrinting()
    {
        printing_ = std::make_unique<gui::ScopedServices>(gui::GuiServices{.printTarget = [this] {
            auto target = std::make_unique<gui::ImagePrintTarget>(QSize(1000, 1400));
            pages = target.get();
            return std::unique_ptr<gui::TPrintTarget>(std::move(target));
        }});
        return start();
    }
    void TearDown() override
    {
        printing_.reset(); // services are put back in the reverse order of their replacement
        MainWindowTest::TearDown();
    }
    void show(QColor colour)
    {
        const CurrentPicture picture = PictureOf({64, 48}, colour);
        window->DisplayPicture(&picture, 2, false, false);
    }

    gui::ImagePrintTarget* pages = nullptr; // the printer's, owned by it

private:
    std::unique_ptr<gui::ScopedServices> printing_;
};

TEST_F(PrintCommandsTest, TheWindowMakesItsPrinterWithTheStoredLayout)
{
    editExtra1([](Extra1Record& e) {
        e.SetPrintRows(3);
        e.SetPrintColumns(2);
    });
    Torvmain& w = startPrinting();
    ASSERT_NE(w.Printer(), nullptr);
    EXPECT_EQ(w.Printer()->Rows(), 3);
    EXPECT_EQ(w.Printer()->Columns(), 2);
    EXPECT_FALSE(w.Printer()->Open());
    EXPECT_DOUBLE_EQ(w.Printer()->Margin, 0.01);
    EXPECT_EQ(w.Printer()->FontName, "Arial");
    EXPECT_FALSE(w.Printer()->Captions);
    EXPECT_EQ(&w.Printer()->Target(), pages);
}

TEST_F(PrintCommandsTest, PrintCurrentImageNeedsAPictureAndSendsFullPages)
{
    editExtra1([](Extra1Record& e) {
        e.SetPrintRows(1);
        e.SetPrintColumns(2);
    });
    Torvmain& w = startPrinting();
    w.Print2->Click();
    EXPECT_TRUE(sawMessage("Nothing on display"));
    EXPECT_FALSE(w.Printer()->Open());

    show(Qt::red);
    w.Print2->Click();
    EXPECT_TRUE(w.Printer()->Open());
    EXPECT_EQ(w.Printer()->Count(), 1);
    w.Print2->Click(); // the second cell fills the page: printed
    EXPECT_FALSE(w.Printer()->Open());
    ASSERT_EQ(pages->Documents().size(), 1u);
    const QColor printed(pages->Documents()[0].pages[0].pixel(250, 700));
    EXPECT_GT(printed.red(), 230);
    EXPECT_LT(printed.green(), 30);
}

TEST_F(PrintCommandsTest, AnEightBitScreenPrintsThePictureFromItsJpegBytes)
{
    colorDepth = 8;
    editExtra1([](Extra1Record& e) {
        e.SetPrintRows(1);
        e.SetPrintColumns(1);
    });
    Torvmain& w = startPrinting();
    w.resize(900, 600);
    w.show(); // the screen's depth is taken when the window first shows
    ASSERT_EQ(w.ColorDepth(), 8);
    show(Qt::blue);
    w.Print2->Click();
    ASSERT_EQ(pages->Documents().size(), 1u);
    const QColor printed(pages->Documents()[0].pages[0].pixel(500, 700));
    EXPECT_GT(printed.blue(), 200);
    EXPECT_LT(printed.red(), 60);
}

TEST_F(PrintCommandsTest, PageSetupIsStoredOnlyOnceThePrinterTookIt)
{
    Torvmain& w = startPrinting();
    modalAnswer = [](gui::TForm& form) {
        auto& setup = dynamic_cast<Tpagesetup&>(form);
        setup.RowsEdit->SetValue(2);
        setup.ColumnsEdit->SetValue(3);
        return int(gui::mrOk);
    };
    w.PageSetup1->Click();
    EXPECT_EQ(w.Printer()->Rows(), 2);
    EXPECT_EQ(w.Printer()->Columns(), 3);
    EXPECT_EQ(w.EXTRA1.PrintRows(), 2);
    EXPECT_EQ(w.EXTRA1.PrintColumns(), 3);
    // Written at once, not only at close: a crash keeps the layout.
    const auto storedLayout = [] {
        tregconfig store;
        Extra1Record stored;
        store.ReadExtra1(stored);
        return std::pair(stored.PrintRows(), stored.PrintColumns());
    };
    EXPECT_EQ(storedLayout(), std::pair(2, 3));

    show(Qt::red);
    w.Print2->Click(); // a page is open now
    modalAnswer = [](gui::TForm& form) {
        dynamic_cast<Tpagesetup&>(form).RowsEdit->SetValue(5);
        return int(gui::mrOk);
    };
    w.PageSetup1->Click();
    EXPECT_TRUE(sawMessage("Cannot change this while printing"));
    EXPECT_EQ(w.Printer()->Rows(), 2);
    EXPECT_EQ(w.EXTRA1.PrintRows(), 2) << "stored although the printer refused it";
    EXPECT_EQ(storedLayout(), std::pair(2, 3));
}

TEST_F(PrintCommandsTest, PrinterSetupOpensThePrintDialogOnlyForAQueue)
{
    Torvmain& w = startPrinting(); // pages in memory: no queue
    std::vector<QPrinter*> dialogs;
    gui::ScopedServices setup({.printerSetup = [&](QPrinter& p) {
        dialogs.push_back(&p);
        return true;
    }});
    w.PrinterSetup1->Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("saved as a PDF file"), std::string::npos) << messages[0];
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PrintCommandsTest, PrinterSetupOnAQueueRunsTheDialogOnItsPrinter)
{
    gui::ScopedServices queue({.printTarget = [] { return gui::MakePrinterPrintTarget("orvrc-test-queue"); }});
    std::vector<QPrinter*> dialogs;
    gui::ScopedServices setup({.printerSetup = [&](QPrinter& p) {
        dialogs.push_back(&p);
        return true;
    }});
    Torvmain& w = start();
    w.PrinterSetup1->Click();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], w.Printer()->Target().Queue());
}

TEST_F(PrintCommandsTest, StatusSendAndCancelActOnThePageBeingFilled)
{
    editExtra1([](Extra1Record& e) {
        e.SetPrintRows(2);
        e.SetPrintColumns(2);
    });
    Torvmain& w = startPrinting();
    show(Qt::red);
    w.Print2->Click();
    std::string shownCount;
    modalAnswer = [&](gui::TForm& form) {
        shownCount = dynamic_cast<Tprintstatus&>(form).CurrentValue->Caption();
        return int(gui::mrOk);
    };
    w.PrintStatus1->Click();
    EXPECT_EQ(shownCount, ": 1");

    w.CancelPrinting1->Click();
    EXPECT_FALSE(w.Printer()->Open());
    EXPECT_TRUE(pages->Documents().empty());
    w.CancelPrinting1->Click(); // nothing open: nothing happens

    w.Print2->Click();
    w.Print2->Click();
    w.Sendcurrentpagetoprinter1->Click();
    EXPECT_FALSE(w.Printer()->Open());
    ASSERT_EQ(pages->Documents().size(), 1u);
    EXPECT_EQ(pages->Jobs(), 2);
}

TEST_F(PrintCommandsTest, APageStillOpenAtCloseIsPrinted)
{
    editExtra1([](Extra1Record& e) {
        e.SetPrintRows(2);
        e.SetPrintColumns(2);
    });
    Torvmain& w = startPrinting();
    show(Qt::red);
    w.Print2->Click();
    gui::ImagePrintTarget* target = pages;
    w.close();
    EXPECT_FALSE(w.Printer()->Open());
    EXPECT_EQ(target->Documents().size(), 1u);
}

// With no print queue the page's PDF is chosen in the file dialog, whose own
// event loop goes on delivering pictures: the one on show is replaced (and
// freed) while the dialog is open. The page still prints the picture the
// command was given.
TEST_F(PrintCommandsTest, PicturesArrivingWhileThePagesFileIsChosenDoNotTouchThePrintedOne)
{
    ORV_REQUIRE_PROGRAM("pdftoppm");
    const orvtest::ScopedEnv unattended("ORVRC_PRINT_DIR", ""); // the dialog, not a folder set
    gui::ScopedServices pdf({.printTarget = [] {
        return std::unique_ptr<gui::TPrintTarget>(std::make_unique<gui::PdfFilePrintTarget>(gui::ChoosePrintFile));
    }});
    host.setCameras({orvfake::NamedCamera("Cam 1")});
    useHost(false, 20);
    Torvmain& w = start();
    w.PageControl2->SetActivePage(w.SinglePictureSheet);
    connect();
    ASSERT_EQ(w.CurrentCamera(), 1);
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.CurrentPictureObject() && !w.CurrentPictureObject()->Empty(); },
                                   10000));
    const QImage onShow = w.CurrentPictureObject()->Bitmap();
    const QColor printedColour(onShow.pixel(onShow.width() / 2, onShow.height() / 2));
    const CurrentPicture* atClick = w.CurrentPictureObject();

    // The user waits in the dialog until new pictures came, then saves under
    // the name proposed.
    int pollsAtOpen = -1;
    bool delivered = false;
    QElapsedTimer open;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (pollsAtOpen < 0) {
            pollsAtOpen = host.countOf(700);
            open.start();
        }
        if (open.elapsed() > 10000) { // no picture came: give up rather than hang
            user.stop();
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        if (host.countOf(700) < pollsAtOpen + 3 || w.CurrentPictureObject() == atClick)
            return;
        delivered = true;
        user.stop();
        QMetaObject::invokeMethod(dialog, "accept"); // as the Save button does
    });
    user.start(10);
    w.Print2->Click();
    user.stop();
    ASSERT_TRUE(delivered) << "no picture came while the dialog was open";
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(w.Printer()->Open()); // one picture a page: printed
    const std::string file = dynamic_cast<gui::PdfFilePrintTarget&>(w.Printer()->Target()).LastFile();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file))) << file;

    const QString info = QString::fromStdString(orvtest::runTool("pdfinfo", {file}));
    EXPECT_TRUE(info.contains(QRegularExpression("\\nPages: +1\\n"))) << info.toStdString();
    const std::string prefix = home.file("page");
    orvtest::runTool("pdftoppm", {"-r", "30", "-png", "-singlefile", file, prefix});
    const QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    const QColor printed(page.pixel(page.width() / 2, page.height() / 2));
    EXPECT_LT(std::abs(printed.red() - printedColour.red()) + std::abs(printed.green() - printedColour.green())
                  + std::abs(printed.blue() - printedColour.blue()),
              40)
        << "printed " << printed.name().toStdString() << ", on show at the click "
        << printedColour.name().toStdString();
}
