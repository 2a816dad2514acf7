// orvrc-export print: a recording of our own through the tool, its pages
// read back by pdfinfo and pdftoppm; its exit codes and texts.
#include "fakes/fake_recordings.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/run_tool.h"
#include "support/test_files.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace orv;
using orvtest::ProcessResult;
using orvtest::ScratchFolder;

namespace {

// The five fill colours in frame order; each cell check compares a pixel against the colour at the
// same index, so frame i + 1 is expected in the cell checked against kColours[i].
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// Solid frames, one per colour, a second apart.
std::vector<orvfake::RecordedFrame> ColourFrames()
{
    std::vector<orvfake::RecordedFrame> frames;
    for (int i = 0; i < 5; ++i) {
        QImage picture(40, 40, kBitmapFormat);
        // Each frame is one flat colour, so any pixel well inside its cell should show that colour
        // after the JPEG round trip and pdftoppm's scaling.
        picture.fill(kColours[i]);
        orvfake::RecordedFrame frame;
        EXPECT_TRUE(EncodeJpeg(picture, 95, frame.jpeg));
        // The frames are stamped at seconds 10 to 14 of the same minute, one second apart by
        // index.
        frame.time = orvfake::DayCount(2023, 3, 15, 14, 37, 10 + i);
        frames.push_back(std::move(frame));
    }
    return frames;
}

ProcessResult Print(const std::vector<std::string>& args)
{
    // The "print" subcommand goes first, so each call lists only its options and paths.
    std::vector<std::string> all{"print"};
    all.insert(all.end(), args.begin(), args.end());
    return orvtest::RunProgram(ORVRC_EXPORT, all);
}

QStringList PdfFiles(const std::string& dir)
{
    // Names are sorted so the numbered page files come back in page order; a path that is not a
    // folder lists nothing, which the failure cases rely on.
    return QDir(QString::fromStdString(dir)).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// The page as pdftoppm draws it at 30 dpi.
QImage PageImage(const std::string& pdf, const std::string& prefix)
{
    // With -singlefile, pdftoppm writes prefix + ".png" with no page number, which is the name
    // read back on the next line; if nothing is written the image is null, which the test asserts
    // against.
    orvtest::runTool("pdftoppm", {"-r", "30", "-png", "-singlefile", pdf, prefix});
    return QImage(QString::fromStdString(prefix + ".png"));
}

bool Near(QColor a, QColor b)
{
    // The summed channel difference must be under 40, which allows for JPEG and rendering drift:
    // red drawn as (250, 8, 5) differs from (255, 0, 0) by 5 + 8 + 5 = 18 and passes.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

TEST(ExportPrintTool, FramesFillPagesOfCellsAndTheLastPageIsSent)
{
    ScratchFolder dir;
    std::vector<orvfake::RecordedFrame> frames = ColourFrames();
    // A frame cut in the middle among them does not decode and is skipped.
    orvfake::RecordedFrame cut = frames[0];
    cut.jpeg.resize(cut.jpeg.size() / 2);
    // It goes in at index 2, after red and green, so six frames are recorded and five decode; the
    // "5\n" and the cell colours both hold only if the cut frame is skipped rather than given a
    // cell.
    frames.insert(frames.begin() + 2, cut);
    ASSERT_TRUE(orvtest::writeFile(dir.file("in.mjpg"), orvfake::MjpegFileBytes(frames)));

    const std::string out = dir.file("pages");
    // A 2 x 2 grid gives four cells per page, so five frames make one full page and a second page
    // holding one frame: 5 = 4 + 1.
    const ProcessResult r = Print({"--rows", "2", "--columns", "2", dir.file("in.mjpg"), out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "5\n");
    ASSERT_EQ(PdfFiles(out), (QStringList{"print-0001.pdf", "print-0002.pdf"}));
    for (const QString& name : PdfFiles(out)) {
        const std::string info = orvtest::runTool("pdfinfo", {out + "/" + name.toStdString()});
        // The spacing matches pdfinfo's aligned field output; each file must hold exactly one
        // page.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    }
    // Page 1: frames 1-4 row by row; page 2: frame 5 alone in its first cell.
    const QImage first = PageImage(out + "/print-0001.pdf", dir.file("first"));
    const QImage second = PageImage(out + "/print-0002.pdf", dir.file("second"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Both pages are taken to render at the same size, so the first page's cell centres are reused
    // for the second.
    const int w = first.width(), h = first.height();
    // These are the centres of the page's four quarters in row order (top-left, top-right,
    // bottom-left, bottom-right), which takes the cells as equal quarters of the page.
    const QPoint cells[] = {{w / 4, h / 4}, {w * 3 / 4, h / 4}, {w / 4, h * 3 / 4}, {w * 3 / 4, h * 3 / 4}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(first.pixel(cells[i]), kColours[i])) << "page 1, cell " << i + 1;
    // Frame 5 (magenta) fills the first cell of page 2.
    EXPECT_TRUE(Near(second.pixel(cells[0]), kColours[4]));
    // The unused cell must be exactly white, not just near it.
    EXPECT_EQ(QColor(second.pixel(cells[1])), QColor(Qt::white));
}

TEST(ExportPrintTool, FailuresExitWithTheErrorText)
{
    ScratchFolder dir;
    ASSERT_TRUE(orvtest::writeFile(dir.file("in.mjpg"), orvfake::MjpegFileBytes(ColourFrames())));
    ASSERT_TRUE(orvtest::writeFile(dir.file("empty.mjpg"), ""));
    // A plain file stands at this output path, so no page folder can be made there.
    ASSERT_TRUE(orvtest::writeFile(dir.file("file"), "not a folder"));
    // By the cases, exit code 2 is for arguments refused before any work (a bad column count, a
    // missing path), while 1 is for failures during the run; zero rows is one of the latter.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out, err; // err: a line of what the tool says
    } cases[] = {
        {{"--rows", "0", dir.file("in.mjpg"), dir.file("zero")}, 1, "", "orvrc-export: Zero pics per page!\n"},
        {{dir.file("none.mjpg"), dir.file("none")}, 1, "",
         "orvrc-export: Cannot open file \"" + dir.file("none.mjpg") + "\"."},
        {{dir.file("in.mjpg"), dir.file("file")}, 1, "", "orvrc-export: Cannot start a document on"},
        {{dir.file("empty.mjpg"), dir.file("empty")}, 1, "", "orvrc-export: no frames in " + dir.file("empty.mjpg") + "\n"},
        {{"--columns", "7", dir.file("in.mjpg"), dir.file("seven")}, 2, "", "orvrc-export: bad columns: 7\n"},
        {{dir.file("in.mjpg")}, 2, "", "orvrc-export: give IN.mjpg and DIR\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Print(c.args);
        // The last argument names the case in failure output; in the one-argument case that is the
        // input file.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        // The message is found as a piece rather than compared whole, since the tool may print
        // more around it; the "Cannot start a document on" case gives only the opening words.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // Whatever path came last must hold no PDF, so a failed run leaves no partial pages
        // behind.
        EXPECT_TRUE(PdfFiles(c.args.back()).isEmpty()) << "no page is left";
    }
}
