// The picture printer: cells of a page, pictures fitted into them, full
// pages printed at once, the open page sent or cancelled, the refusals, the
// palette-screen path, the page-setup and print-status dialogs; pages as
// pictures in memory, and one page as a PDF read back by pdfinfo and
// pdftoppm.
#include "app/acprinter.h"
#include "app/dialogs/getperiod.h"
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/printstatus.h"
#include "app/form_registry.h"
#include "app/print_layout.h"
#include "modal_script.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/text/day_count.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace orv;
using gui::ImagePrintTarget;
using gui::Rect;
using gui::TRect;
using orvtest::ModalScript;

namespace {

QImage Solid(int width, int height, QColor colour)
{
    QImage picture(width, height, kBitmapFormat);
    picture.fill(colour);
    return picture;
}

// A printer on pages of 1000 x 1400 pixels kept in memory.
struct PagePrinter {
    // The target pointer is kept before the printer takes ownership of it; this works because
    // target is declared above printer, so it is set first and the printer's constructor receives
    // a live object.
    explicit PagePrinter(int rows, int columns, QSize page = QSize(1000, 1400))
        : target(new ImagePrintTarget(page)), printer(std::unique_ptr<gui::TPrintTarget>(target))
    {
        printer.SetRows(rows);
        printer.SetColumns(columns);
    }
    const std::vector<ImagePrintTarget::Document>& documents() const { return target->Documents(); }
    // Looks only at the first page of a document; at() throws if the document or page does not
    // exist, which fails the test instead of reading stray memory.
    QRgb pixel(size_t document, int x, int y) const { return documents().at(document).pages.at(0).pixel(x, y); }

    ImagePrintTarget* target; // owned by the printer
    tacprinter printer;
};

// Integer midpoint of a rectangle, used to sample a cell's colour away from its edges.
QPoint Centre(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

// Cells are numbered from 1 and filled row by row, each gap being the margin share of the page
// side (0.01 of 1000 = 10, of 1400 = 14). For cell 5 of 2 x 3, that is row 2, column 2: left 10 +
// 320 + 10 = 340, top 14 + 679 + 14 = 707, right 340 + 320 = 660, bottom 707 + 679 = 1386.
TEST(PrintLayout, CellsOfAPage)
{
    struct Case {
        QSize page;
        int rows, columns, count;
        TRect cell;
    };
    const Case cases[] = {
        // gaps 10 across and 14 down, cells 320 x 679
        {QSize(1000, 1400), 2, 3, 1, Rect(10, 14, 330, 693)},
        {QSize(1000, 1400), 2, 3, 3, Rect(670, 14, 990, 693)},
        {QSize(1000, 1400), 2, 3, 5, Rect(340, 707, 660, 1386)},
        {QSize(1000, 1400), 1, 1, 1, Rect(10, 14, 990, 1386)},
        // an A4 page at 300 dpi: cells of 1202.5 and 1701.5 round to even
        {QSize(2480, 3508), 2, 2, 4, Rect(1252, 1772, 2454, 3474)},
        // a page of a 1200 dpi printer: far beyond 16 bits
        {QSize(9921, 14031), 1, 2, 2, Rect(5010, 140, 9822, 13891)},
    };
    // The margin 0.01 is the same for every case, so only page size, layout and cell number vary.
    for (const Case& c : cases)
        EXPECT_EQ(PrintCellRect(c.page, c.rows, c.columns, 0.01, c.count), c.cell)
            << c.rows << " x " << c.columns << " cell " << c.count << " of " << c.page.width();
}

// The picture is scaled to touch two sides of the cell and centred on the other axis. For 400 x
// 100 in 300 x 200 the scale is 0.75, giving a height of 75 and a band of 62.5 above, which rounds
// to 62.
TEST(PrintLayout, APictureKeepsItsShapeInItsCell)
{
    const TRect cell = Rect(0, 0, 300, 200);
    struct Case {
        int width, height;
        TRect fitted;
    };
    const Case cases[] = {
        {400, 100, Rect(0, 62, 300, 138)},  // wider: bands above and below
        {100, 200, Rect(100, 0, 200, 200)}, // narrower: bands left and right
        {600, 400, cell},                   // the cell's own shape
        {0, 400, cell},                     // no picture: nothing to fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPictureInCell(cell, c.width, c.height), c.fitted) << c.width << " x " << c.height;
}

// The sketch keeps the page's proportions inside a square box: a portrait page is narrower than
// the box and centred across, a landscape one shorter and centred down. Each cell is given as
// left, top, width and height, with steps of 33 across and 67 down in portrait.
TEST(PrintLayout, TheStatusSketchStandsThePageInItsBox)
{
    const PageSketch portrait = SketchPage(QSize(140, 140), false, 2, 3);
    EXPECT_EQ(portrait.page, Rect(17, 0, 122, 140));
    ASSERT_EQ(portrait.cells.size(), 6u);
    EXPECT_EQ(portrait.cells[0], gui::Bounds(22, 5, 28, 62));
    EXPECT_EQ(portrait.cells[5], gui::Bounds(22 + 2 * 33, 5 + 67, 28, 62)); // row 2, column 3
    const PageSketch landscape = SketchPage(QSize(140, 140), true, 2, 3);
    EXPECT_EQ(landscape.page, Rect(0, 17, 140, 122));
    EXPECT_EQ(landscape.cells[0], gui::Bounds(5, 22, 40, 45));
}

// A page that is not full stays open, so pictures gather in memory until EndPage sends it as one
// job.
TEST(PicturePrinter, FivePicturesOnTwoByThreeWaitUntilThePageIsSent)
{
    PagePrinter p(2, 3);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    for (const QColor& c : colours)
        ASSERT_TRUE(p.printer.AddPicture(Solid(320, 679, c), ""));
    EXPECT_TRUE(p.printer.Open());
    EXPECT_EQ(p.printer.Count(), 5);
    EXPECT_TRUE(p.documents().empty()); // nothing printed yet

    p.printer.EndPage();
    EXPECT_FALSE(p.printer.Open());
    EXPECT_EQ(p.printer.Count(), 0);
    EXPECT_EQ(p.printer.Jobs(), 1);
    ASSERT_EQ(p.documents().size(), 1u);
    ASSERT_EQ(p.documents()[0].pages.size(), 1u);
    // Each of the five colours must land in its own cell, in the order added.
    for (int n = 1; n <= 5; ++n) {
        const QPoint at = Centre(PrintCellRect(QSize(1000, 1400), 2, 3, 0.01, n));
        EXPECT_EQ(QColor(p.pixel(0, at.x(), at.y())), colours[n - 1]) << "cell " << n;
    }
    const QPoint sixth = Centre(PrintCellRect(QSize(1000, 1400), 2, 3, 0.01, 6));
    // The sixth cell was never filled, so it stays page white.
    EXPECT_EQ(p.pixel(0, sixth.x(), sixth.y()), kWhite);
    // The cell's corners: cell 5 is (340,707)-(660,1386), the picture fills it.
    EXPECT_EQ(QColor(p.pixel(0, 340, 707)), QColor(Qt::magenta));
    // A cell's right and bottom coordinates are exclusive: 659 and 1385 are the last picture
    // pixels, while 660 and 1386 are already outside.
    EXPECT_EQ(QColor(p.pixel(0, 659, 1385)), QColor(Qt::magenta));
    EXPECT_EQ(p.pixel(0, 339, 707), kWhite);
    EXPECT_EQ(p.pixel(0, 660, 1385), kWhite);
    EXPECT_EQ(p.pixel(0, 659, 1386), kWhite);
}

// On a 1 x 1 layout every picture fills the page, so each one is printed at once as its own job.
TEST(PicturePrinter, AFullPageIsPrintedAtOnce)
{
    PagePrinter single(1, 1);
    for (int i = 0; i < 3; ++i)
        single.printer.AddPicture(Solid(40, 30, Qt::red), "");
    EXPECT_FALSE(single.printer.Open());
    EXPECT_EQ(single.documents().size(), 3u); // one job per picture
    EXPECT_EQ(single.printer.Jobs(), 3);

    // On 2 x 2, the first four pictures print one page, and the fifth opens a new page with one
    // cell taken.
    PagePrinter four(2, 2);
    for (int i = 0; i < 5; ++i)
        four.printer.AddPicture(Solid(40, 30, Qt::red), "");
    EXPECT_EQ(four.documents().size(), 1u);
    EXPECT_TRUE(four.printer.Open());
    EXPECT_EQ(four.printer.Count(), 1);
    EXPECT_EQ(four.printer.PageNumber(), 1);
}

// 200 x 100 scaled to 980 wide is 490 high, so it starts at 14 + 441 = 455 and ends before 945.
TEST(PicturePrinter, WideAndNarrowPicturesAreCentredInTheirCell)
{
    // 1 x 1: the cell is (10,14)-(990,1386), 980 x 1372.
    PagePrinter p(1, 1);
    p.printer.AddPicture(Solid(200, 100, Qt::blue), ""); // 490 high, 441 above and below
    p.printer.AddPicture(Solid(100, 400, Qt::blue), ""); // 343 wide, 318 left and right
    ASSERT_EQ(p.documents().size(), 2u);
    const QRgb blue = QColor(Qt::blue).rgb();
    EXPECT_EQ(p.pixel(0, 500, 454), kWhite);
    EXPECT_EQ(p.pixel(0, 500, 455), blue);
    EXPECT_EQ(p.pixel(0, 500, 944), blue);
    EXPECT_EQ(p.pixel(0, 500, 945), kWhite);
    EXPECT_EQ(p.pixel(0, 10, 700), blue);
    EXPECT_EQ(p.pixel(0, 989, 700), blue);

    // 100 x 400 scaled to 1372 high is 343 wide; (980 - 343) / 2 = 318.5, so it starts at x 328
    // and its last column is 671.
    EXPECT_EQ(p.pixel(1, 327, 700), kWhite);
    EXPECT_EQ(p.pixel(1, 328, 700), blue);
    EXPECT_EQ(p.pixel(1, 671, 700), blue);
    EXPECT_EQ(p.pixel(1, 672, 700), kWhite);
    EXPECT_EQ(p.pixel(1, 500, 14), blue);
    EXPECT_EQ(p.pixel(1, 500, 1385), blue);
}

// With a frame, the picture is inset by 14 on every side. The five black rings lie just outside
// the inset: on the left at x 19 to 23, with white at 18 and green from 24; on the right at 976 to
// 980; at the top at y 23 to 27.
TEST(PicturePrinter, TheFrameIsFiveBlackRingsAroundThePictureInsetInItsCell)
{
    PagePrinter p(1, 1);
    p.printer.Frame = true;
    // The inset cell (24,28)-(976,1372) is 952 x 1344; this picture has its shape.
    p.printer.AddPicture(Solid(476, 672, Qt::green), "");
    const QRgb green = QColor(Qt::green).rgb(), black = 0xFF000000;
    const std::vector<QRgb> across = {kWhite, black, black, black, black, black, green};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.pixel(0, 18 + i, 700), across[size_t(i)]) << "left, x " << 18 + i;
        EXPECT_EQ(p.pixel(0, 981 - i, 700), across[size_t(i)]) << "right, x " << 981 - i;
        EXPECT_EQ(p.pixel(0, 500, 22 + i), across[size_t(i)]) << "top, y " << 22 + i;
    }
}

// The picture is as large as the whole cell, so any caption band has to be taken from the cell,
// shrinking the picture above it.
TEST(PicturePrinter, ACaptionTakesABandUnderThePictureAndIsCentredInIt)
{
    PagePrinter p(1, 1);
    p.printer.Captions = true;
    p.printer.FontSize = 24;
    p.printer.AddPicture(Solid(980, 1372, Qt::red), "Harbour 12:00");
    const QImage& page = p.documents().at(0).pages.at(0);
    // The picture ends above the cell's bottom (1386) by two text heights.
    int pictureBottom = 14;
    // Walks down the cell's middle column until red ends, which gives the first row below the
    // picture.
    while (pictureBottom < page.height() && QColor(page.pixel(500, pictureBottom)) == QColor(Qt::red))
        ++pictureBottom;
    const int band = 1386 - pictureBottom;
    EXPECT_GT(band, 40);  // 24 points at 100 dpi: about 33 pixels a line
    EXPECT_LT(band, 140);
    // The text's ink lies inside the band and about the cell's middle.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    // Finds the bounding box of every dark pixel below the picture, which is the caption's ink.
    for (int y = pictureBottom; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no caption drawn";
    EXPECT_GT(top, pictureBottom);
    EXPECT_LT(bottom, 1386);
    // The midpoint of the ink must be within 12 pixels of the page centre at x 500.
    EXPECT_NEAR((left + right) / 2, 500, 12);
}

// With zero rows, the printer throws before any job starts, so the target records no job.
TEST(PicturePrinter, RefusesAPageWithoutCellsAndALayoutChangeWhilePrinting)
{
    PagePrinter none(0, 3);
    try {
        none.printer.AddPicture(Solid(4, 4, Qt::red), "");
        ADD_FAILURE() << "a page without rows was opened";
    } catch (const PrinterError& e) {
        EXPECT_STREQ(e.what(), "Zero pics per page!");
    }
    EXPECT_FALSE(none.printer.Open());
    EXPECT_EQ(none.target->Jobs(), 0);

    PagePrinter p(2, 3);
    // Abort with no open page does nothing and starts no job.
    p.printer.Abort(); // no page open: nothing happens
    EXPECT_EQ(p.target->Jobs(), 0);
    p.printer.AddPicture(Solid(4, 4, Qt::red), "");
    try {
        p.printer.SetColumns(2);
        ADD_FAILURE() << "columns changed while printing";
    } catch (const PrinterError& e) {
        EXPECT_STREQ(e.what(), "Cannot change this while printing");
    }
    // Both row and column changes are refused while a page is open, and the layout stays as it
    // was.
    EXPECT_THROW(p.printer.SetRows(1), PrinterError);
    EXPECT_EQ(p.printer.Rows(), 2);
    EXPECT_EQ(p.printer.Columns(), 3);
    p.printer.Abort();
    EXPECT_FALSE(p.printer.Open());
    EXPECT_EQ(p.printer.Count(), 0);
    EXPECT_TRUE(p.documents().empty()); // nothing printed
    // Once the page is aborted, the same column change that was refused above is accepted.
    p.printer.SetColumns(2);
    EXPECT_EQ(p.printer.Columns(), 2);
}

// The screen service reports 24 bits throughout, so only the depth passed to PrintPicture decides
// whether the JPEG bytes or the bitmap are printed.
TEST(PicturePrinter, BelowNineBitsThePictureIsPrintedFromItsJpegBytes)
{
    // The bitmap and the bytes differ, so the page shows which was used.
    std::string blueJpeg;
    ASSERT_TRUE(EncodeJpeg(Solid(64, 48, Qt::blue), 95, blueJpeg));
    const QImage redBitmap = Solid(64, 48, Qt::red);
    gui::ScopedServices screen({.colorDepth = [] { return 24; }});
    PagePrinter p(1, 1);
    p.printer.PrintPicture(redBitmap, blueJpeg, 8, "");
    p.printer.PrintPicture(redBitmap, blueJpeg, 24, "");
    ASSERT_EQ(p.documents().size(), 2u);
    const QColor fromBytes(p.pixel(0, 500, 700)), fromBitmap(p.pixel(1, 500, 700));
    EXPECT_GT(fromBytes.blue(), 240);
    EXPECT_LT(fromBytes.red(), 16);
    EXPECT_EQ(fromBitmap, QColor(Qt::red));

    // Bytes that do not decode as JPEG throw PrinterError, and no page is opened or printed.
    EXPECT_THROW(p.printer.PrintPicture(redBitmap, "not a picture", 8, ""), PrinterError);
    EXPECT_FALSE(p.printer.Open());
    EXPECT_EQ(p.documents().size(), 2u);
}

TEST(PicturePrinter, APaletteScreenPrintsThroughATableOf256Colours)
{
    // Every pixel gets its own colour, so the count of colours on the page shows whether a
    // 256-colour table was applied.
    QImage gradient(64, 64, kBitmapFormat); // 4,096 colours
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    auto coloursPrinted = [&](int depth) {
        gui::ScopedServices screen({.colorDepth = [depth] { return depth; }});
        PagePrinter p(1, 1, QSize(200, 200));
        p.printer.AddPicture(gradient, "");
        const QImage& page = p.documents().at(0).pages.at(0);
        QSet<QRgb> colours;
        // On a 200 x 200 page the gaps are 2 pixels, so sampling from 2 to 197 stays inside the
        // single cell.
        for (int y = 2; y < 198; ++y)
            for (int x = 2; x < 198; ++x)
                colours.insert(page.pixel(x, y));
        return colours.size();
    };
    EXPECT_LE(coloursPrinted(8), 256);
    EXPECT_GT(coloursPrinted(24), 1000);
}

// A chooser that returns an empty name stands for no file picked: AddPicture returns false and the
// printer stays closed with no job.
TEST(PicturePrinter, NoFileChosenForAPageLeavesThePrinterClosed)
{
    tacprinter printer(std::make_unique<gui::PdfFilePrintTarget>([] { return std::string(); }));
    printer.SetRows(2);
    printer.SetColumns(2);
    EXPECT_FALSE(printer.AddPicture(Solid(4, 4, Qt::red), ""));
    EXPECT_FALSE(printer.Open());
    EXPECT_EQ(printer.Count(), 0);
    EXPECT_EQ(printer.Jobs(), 0);
}

TEST(PicturePrinter, APdfPageReadsBackWithThePictureInItsCell)
{
    orvtest::ScratchFolder folder;
    const std::string file = folder.file("page.pdf");
    tacprinter printer(std::make_unique<gui::PdfFilePrintTarget>([&] { return file; }));
    printer.SetRows(2);
    printer.SetColumns(2);
    printer.AddPicture(Solid(300, 300, Qt::red), "");
    printer.EndPage();
    const std::string info = orvtest::runTool("pdfinfo", {file});
    // "\nPages:" is 7 characters long, so the value is the text from there to the next newline,
    // trimmed of spaces.
    const size_t pages = info.find("\nPages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(QString::fromStdString(info.substr(pages + 7, info.find('\n', pages + 1) - pages - 7)).trimmed(), "1");
    // At 30 dpi the A4 page is 248 x 351; cell 1 is its top-left quarter and
    // the square picture lies across the middle of it.
    const std::string prefix = folder.file("page");
    orvtest::runTool("pdftoppm", {"-r", "30", "-png", "-singlefile", file, prefix});
    const QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    // Samples the centres of the top-left quarter (cell 1) and of the neighbouring quarters to the
    // right and below, which must stay white.
    const QColor inCell(page.pixel(page.width() / 4, page.height() / 4));
    EXPECT_GT(inCell.red(), 240);
    EXPECT_LT(inCell.green(), 16);
    EXPECT_EQ(QColor(page.pixel(page.width() * 3 / 4, page.height() / 4)), QColor(Qt::white));
    EXPECT_EQ(QColor(page.pixel(page.width() / 4, page.height() * 3 / 4)), QColor(Qt::white));
}

TEST(PicturePrinter, CancellingAPdfPageRemovesItsFile)
{
    orvtest::ScratchFolder folder;
    const std::string file = folder.file("open.pdf");
    tacprinter printer(std::make_unique<gui::PdfFilePrintTarget>([&] { return file; }));
    printer.SetRows(2);
    printer.SetColumns(2);
    printer.AddPicture(Solid(30, 30, Qt::red), "");
    // The open page is written beside its file, which appears only when sent.
    const std::vector<std::string> open = orvtest::folderEntries(folder.path());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].substr(0, 8), ".orvtmp-");
    printer.Abort();
    // Abort deletes the temporary file and creates no final file, so the folder ends up empty.
    EXPECT_TRUE(orvtest::folderEntries(folder.path()).empty());
}

// ----- the dialogs

namespace {
// Forms come from the shared registry; destroying them all after each test means the next test
// gets fresh dialogs.
class PrintDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    template <class F> F& form() { return FormRegistry::Instance().Get<F>(); }
};
} // namespace

TEST_F(PrintDialogsTest, PageSetupReturnsRowsAndColumnsOnlyOnOk)
{
    // Each scripted step answers the next modal Execute, in the order the steps were added.
    ModalScript script;
    script.then<Tpagesetup>([](Tpagesetup& f) {
        EXPECT_EQ(f.Caption(), "Page Setup");
        EXPECT_EQ(f.RowsEdit->Value(), 2);
        EXPECT_EQ(f.ColumnsEdit->Value(), 3);
        f.RowsEdit->SetValue(9); // the box keeps to 1..6
        f.ColumnsEdit->SetValue(0);
        return int(gui::mrOk);
    });
    script.then<Tpagesetup>([](Tpagesetup& f) {
        f.RowsEdit->SetValue(4);
        return int(gui::mrCancel);
    });
    int32_t rows = 2, columns = 3;
    // The out-of-range values 9 and 0 come back clamped to 6 and 1.
    EXPECT_TRUE(form<Tpagesetup>().Execute(rows, columns));
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(columns, 1);
    // Cancel leaves rows and columns as they were, even though the box was set to 4.
    EXPECT_FALSE(form<Tpagesetup>().Execute(rows, columns));
    EXPECT_EQ(rows, 6);
}

TEST_F(PrintDialogsTest, PrintStatusShowsThePageAndSendsIt)
{
    PagePrinter p(2, 3);
    p.printer.AddPicture(Solid(320, 679, Qt::red), "");
    p.printer.AddPicture(Solid(320, 679, Qt::red), "");
    ModalScript script;
    script.then<Tprintstatus>([](Tprintstatus& f) {
        EXPECT_EQ(f.OrientationValue->Caption(), "Portrait");
        EXPECT_EQ(f.ColumnsValue->Caption(), ": 3");
        EXPECT_EQ(f.RowsValue->Caption(), ": 2");
        EXPECT_EQ(f.TotalValue->Caption(), ": 6");
        EXPECT_EQ(f.CurrentValue->Caption(), ": 2");
        EXPECT_TRUE(f.SendBtn->isEnabled());
        EXPECT_TRUE(f.CancelBtn->isEnabled());
        // The sketch: cells 1 and 2 green, the others grey, on the button face.
        const QImage& sketch = f.Image1->Picture().Image();
        // Cell 1's sketch bounds are (22, 5) with size 28 x 62, so (36, 36) is its middle; adding
        // 33 moves one column across and 67 one row down.
        EXPECT_EQ(QColor(sketch.pixel(22 + 14, 5 + 31)), QColor(0, 128, 0));
        EXPECT_EQ(QColor(sketch.pixel(22 + 33 + 14, 5 + 31)), QColor(0, 128, 0));
        EXPECT_EQ(QColor(sketch.pixel(22 + 66 + 14, 5 + 31)), QColor(128, 128, 128));
        EXPECT_EQ(QColor(sketch.pixel(22 + 14, 72 + 31)), QColor(128, 128, 128));
        EXPECT_EQ(QColor(sketch.pixel(17, 70)), QColor(Qt::black)); // the page's outline
        EXPECT_EQ(QColor(sketch.pixel(22, 5 + 31)), QColor(Qt::black)); // a taken cell's outline
        // Outside the page outline, the sketch shows the button face colour rather than white.
        EXPECT_EQ(sketch.pixel(5, 70), gui::ToQColor(gui::clBtnFace).rgb());
        f.SendBtn->click();
        return f.ModalResult();
    });
    form<Tprintstatus>().Execute(p.printer);
    EXPECT_FALSE(p.printer.Open());
    EXPECT_EQ(p.documents().size(), 1u);
}

TEST_F(PrintDialogsTest, PrintStatusCancelsThePageAndOffersNothingWithoutPictures)
{
    PagePrinter p(1, 2);
    // Only the orientation captions depend on this setting; the cells are filled in the same way.
    p.target->SetLandscape(true);
    p.printer.AddPicture(Solid(10, 10, Qt::red), "");
    ModalScript script;
    script.then<Tprintstatus>([](Tprintstatus& f) {
        EXPECT_EQ(f.OrientationValue->Caption(), "Landscape");
        f.CancelBtn->click();
        return f.ModalResult();
    });
    script.then<Tprintstatus>([](Tprintstatus& f) {
        EXPECT_EQ(f.CurrentValue->Caption(), ": 0");
        EXPECT_FALSE(f.SendBtn->isEnabled());
        EXPECT_FALSE(f.CancelBtn->isEnabled());
        return int(gui::mrOk);
    });
    form<Tprintstatus>().Execute(p.printer);
    EXPECT_FALSE(p.printer.Open());
    // The aborted page still counts as a job at the target, but it leaves no document behind.
    EXPECT_EQ(p.target->Jobs(), 1);
    EXPECT_TRUE(p.documents().empty());
    // With nothing open, the second dialog shows a count of 0 and disables both Send and Cancel.
    form<Tprintstatus>().Execute(p.printer);
}

TEST_F(PrintDialogsTest, TimePeriodReturnsThePickersOnlyOnOk)
{
    const double day = 45000; // 15 March 2023
    // The start is 14:00 on the day, and the end is one second before 15:00.
    double start = day + 14 / 24.0, end = day + 15 / 24.0 - 1 / 86400.0;
    auto timeOf = [](double dayCount) { return DateTimeFromDayCount(dayCount)->toString("yyyy-MM-dd HH:mm:ss"); };
    ModalScript script;
    script.then<Tgetperiod>([&](Tgetperiod& f) {
        EXPECT_EQ(f.Caption(), "Select Time Period");
        EXPECT_EQ(timeOf(f.stp->DateTime()), "2023-03-15 14:00:00");
        EXPECT_EQ(timeOf(f.etp->DateTime()), "2023-03-15 14:59:59");
        f.stp->setTime(QTime(14, 30, 0));
        return int(gui::mrOk);
    });
    script.then<Tgetperiod>([](Tgetperiod& f) {
        f.etp->setTime(QTime(16, 0, 0));
        return int(gui::mrCancel); // the window closed without OK
    });
    EXPECT_TRUE(form<Tgetperiod>().Execute(start, end));
    EXPECT_EQ(timeOf(start), "2023-03-15 14:30:00");
    EXPECT_EQ(timeOf(end), "2023-03-15 14:59:59");
    // Cancel leaves both times unchanged, so the 16:00 set in the picker never reaches end.
    EXPECT_FALSE(form<Tgetperiod>().Execute(start, end));
    EXPECT_EQ(timeOf(end), "2023-03-15 14:59:59");
}
