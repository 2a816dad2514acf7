// The log viewer: the file's lines, Copy with CR LF, Save, Refresh, Escape,
// and Print read back from the PDF by pdftotext.
#include "app/dialogs/showtextfile.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "support/run_tool.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using orvtest::ModalScript;

namespace {

// Each test gets a scratch home for the log file; TearDown destroys every registered form so that
// viewer() in a later test does not reach a form left over from this one.
class TextViewerTest : public ::testing::Test {
protected:
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    Tshowtextfile& viewer() { return FormRegistry::Instance().Get<Tshowtextfile>(); }
    // The log path is fixed under the scratch home; every test writes it before calling Execute
    // except the missing-file test, which relies on it being absent.
    std::string log() const { return home.file("errors.txt"); }

    orvtest::ScratchHome home;
};

} // namespace

TEST_F(TextViewerTest, ShowsTheLinesAndCopiesThemJoinedWithCrLf)
{
    // The file mixes CR LF and bare LF endings; both split into lines without the CR, and Copy
    // rejoins them with CR LF and no break after the last line.
    ASSERT_TRUE(orvtest::writeFile(log(), "first\r\nsecond\nthird\r\n"));
    ModalScript script;
    script.then<Tshowtextfile>([&](Tshowtextfile& f) {
        EXPECT_EQ(f.Caption(), "Error Log Display");
        EXPECT_EQ(f.ListBox1->Items(), (std::vector<std::string>{"first", "second", "third"}));
        f.CopyBtn->Click();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "first\r\nsecond\r\nthird");
        // The file is rewritten while the dialog is open, so Refresh must reread it from disk:
        // four lines where there were three.
        orvtest::writeFile(log(), "first\r\nsecond\r\nthird\r\nfourth\r\n");
        f.RefreshBtn->Click();
        EXPECT_EQ(f.ListBox1->Count(), 4);
        return int(gui::mrCancel);
    });
    viewer().Execute(log(), "Error Log");
}

TEST_F(TextViewerTest, SaveWritesTheLinesToTheChosenFile)
{
    ASSERT_TRUE(orvtest::writeFile(log(), "a\nb"));
    const std::string copy = home.file("copy");
    // The save answer gives a name without an extension; the viewer appends the requested default
    // "txt", so the file lands at copy + ".txt", and its last line gains CR LF although the source
    // ended without a newline.
    gui::ScopedServices dialogs({.saveFile = [&](const gui::FileDialogRequest& r, std::string& name) {
        EXPECT_EQ(r.defaultExt, "txt");
        name = copy;
        return true;
    }});
    ModalScript script;
    script.then<Tshowtextfile>([](Tshowtextfile& f) {
        f.SaveBtn->Click();
        return int(gui::mrCancel);
    });
    viewer().Execute(log(), "Event Log");
    EXPECT_EQ(orvtest::readFile(copy + ".txt"), "a\r\nb\r\n");
}

TEST_F(TextViewerTest, EscapeClosesFromTheListAndFromAButton)
{
    ASSERT_TRUE(orvtest::writeFile(log(), "x\r\n"));
    ModalScript script;
    // Two scripted answers serve the two Execute calls: round 0 presses Escape with the list
    // focused, round 1 with the Print button focused; each returns whatever modal result Escape
    // set.
    for (int round = 0; round < 2; ++round)
        script.then<Tshowtextfile>([round](Tshowtextfile& f) {
            f.show();
            // The cast gives both branches of the conditional the common QWidget* type.
            QWidget* focus = round == 0 ? static_cast<QWidget*>(f.ListBox1) : f.PrintBtn;
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            f.hide();
            return f.ModalResult();
        });
    viewer().Execute(log(), "Error Log");
    viewer().Execute(log(), "Error Log");
    EXPECT_TRUE(script.done());
}

TEST_F(TextViewerTest, EmptyLogPrintsNothing)
{
    ASSERT_TRUE(orvtest::writeFile(log(), ""));
    int targets = 0;
    // The print target factory counts its calls; an empty log must show its box before any target
    // is asked for, so the count stays 0.
    gui::ScopedServices printer({.printTarget = [&] {
        ++targets;
        return std::make_unique<gui::ImagePrintTarget>();
    }});
    ModalScript script;
    script.then<Tshowtextfile>([](Tshowtextfile& f) {
        f.PrintBtn->Click();
        return int(gui::mrCancel);
    });
    viewer().Execute(log(), "Error Log");
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Cannot Print .... Log is empty"});
    EXPECT_EQ(targets, 0);
}

TEST_F(TextViewerTest, PrintReadsBackFromThePdfAsHeaderBlankLineAndLines)
{
    ASSERT_TRUE(orvtest::writeFile(log(), "12:00 camera 3 offline\r\n12:05 camera 3 back\r\n"));
    const std::string pdf = home.file("print.pdf");
    gui::ScopedServices printer({.printTarget = [&] {
        return std::make_unique<gui::PdfFilePrintTarget>([&] { return pdf; });
    }});
    ModalScript script; // the clock stands at 15 March 2023, 12:00
    script.then<Tshowtextfile>([](Tshowtextfile& f) {
        f.PrintBtn->Click();
        return int(gui::mrCancel);
    });
    viewer().Execute(log(), "Error Log");
    EXPECT_TRUE(script.boxes.empty());
    const QLocale locale;
    // The header uses the current locale's short date and time formats, so the expectation builds
    // it the same way instead of fixing a string.
    const std::string header = "Print of Error Log Display on "
                               + locale.toString(QDate(2023, 3, 15), QLocale::ShortFormat).toStdString() + " at "
                               + locale.toString(QTime(12, 0), QLocale::ShortFormat).toStdString();
    const std::string text = orvtest::runTool("pdftotext", {"-layout", pdf, "-"});
    // Only the first page is compared, up to pdftotext's form feed: header, a blank line, then the
    // log lines without their CRs.
    EXPECT_EQ(text.substr(0, text.find('\f')),
              header + "\n\n12:00 camera 3 offline\n12:05 camera 3 back\n");
}

TEST_F(TextViewerTest, AMissingOrHugeFileIsAnErrorNamingIt)
{
    // With no file written, Execute throws a runtime_error whose message contains the path.
    try {
        viewer().Execute(log(), "Error Log");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(log()), std::string::npos) << e.what();
    }
    ASSERT_TRUE(orvtest::writeFile(log(), std::string(100, 'x')));
    // The second argument acts as a byte limit: the 100-byte file fails at 99 and reads as one
    // line at 100.
    EXPECT_THROW(ReadTextFileLines(log(), 99), std::runtime_error);
    EXPECT_EQ(ReadTextFileLines(log(), 100).size(), 1u);
}
