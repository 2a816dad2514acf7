// The image enhancer, the about box, the recording properties and the forms
// no command opens.
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/addheadedit.h"
#include "app/dialogs/imageproc.h"
#include "app/dialogs/loadprog.h"
#include "app/dialogs/mjpproperties.h"
#include "app/dialogs/selectwebcam.h"
#include "app/dialogs/slistedit.h"
#include "app/dialogs/splash1.h"
#include "app/dialogs/waitdownload.h"
#include "app/form_registry.h"
#include "modal_script.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/test_files.h"
#include "support/test_support.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using orvtest::ModalScript;

namespace {
// Every test starts from fresh forms: TearDown destroys all forms in the registry, so no state set
// by one test is seen by the next.
class SmallDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { FormRegistry::Instance().DestroyAll(); }
    template <class F> F& form() { return FormRegistry::Instance().Get<F>(); }
};
} // namespace

TEST_F(SmallDialogsTest, EnhancerSlidersWriteTheValuesBackAtOnceAndTellTheOwner)
{
    Timageproc& enhancer = form<Timageproc>();
    int16_t cutoff = 7, depth = 0; // 0 is out of range: it comes back as 1
    int changes = 0;
    enhancer.OnChange = [&](QObject*) { ++changes; };
    // Setup shows the enhancer and puts the values into the bars. As the depth check shows, it
    // also writes a value brought into range back into depth.
    enhancer.Setup(cutoff, depth);
    EXPECT_TRUE(enhancer.isVisible());
    EXPECT_EQ(enhancer.CutoffBar->Position(), 7);
    EXPECT_EQ(depth, 1);
    // Setup may fire OnChange itself, so only the changes after it are counted: one per slider
    // move.
    const int afterSetup = changes;
    enhancer.show();
    enhancer.DepthBar->setFocus();
    // The enhancer keeps hold of cutoff and depth: the key press moves depth from 1 to 2 in the
    // caller's variable after Setup has returned.
    QTest::keyClick(enhancer.DepthBar, Qt::Key_Right);
    EXPECT_EQ(depth, 2);
    // Setting the bar to 99 leaves 40 in cutoff.
    enhancer.CutoffBar->SetPosition(99);
    EXPECT_EQ(cutoff, 40);
    EXPECT_EQ(changes, afterSetup + 2);
    enhancer.CloseBtn->Click();
    EXPECT_FALSE(enhancer.isVisible());
}

TEST_F(SmallDialogsTest, AboutBoxOpensTheWebAddressWhenItIsClicked)
{
    std::vector<std::string> opened;
    ModalScript script;
    // The shell service is replaced so a click records its target instead of opening anything.
    gui::ScopedServices shell({.shellOpen = [&](const std::string& target) {
        opened.push_back(target);
        return true;
    }});
    script.then<TAboutBox>([](TAboutBox& f) {
        // The form is shown so the mouse click reaches the label. It is hidden again before the
        // scripted answer ends the modal run.
        f.show();
        QTest::mouseClick(f.WebAddressLabel, Qt::LeftButton);
        f.hide();
        return int(gui::mrOk);
    });
    form<TAboutBox>().Execute();
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.orvalen.invalid/"});
    EXPECT_EQ(VersionText(), "2005-06-20");
}

TEST_F(SmallDialogsTest, ScreensaverListMovesNamesAndKeepsTheSelectionPosition)
{
    ModalScript script;
    script.then<Tslistedit>([](Tslistedit& f) {
        f.CurrentList->SetSelected(1, true);
        f.CurrentList->SetSelected(2, true);
        f.ToAvailableBtn->Click(); // "b" and "c" go across
        EXPECT_EQ(f.CurrentList->Items(), (std::vector<std::string>{"a", "d"}));
        EXPECT_EQ(f.CurrentList->ItemIndex(), 1); // the line now at the first moved one's place
        EXPECT_EQ(f.AvailableList->Items(), (std::vector<std::string>{"x", "b", "c"}));
        f.AvailableList->SetItemIndex(2);
        f.ToCurrentBtn->Click(); // "c" back, the last line: the selection goes to the new last
        EXPECT_EQ(f.AvailableList->ItemIndex(), 1);
        // All to current moves every remaining line, here "x" and "b", so the available list is
        // left with no lines and no selection.
        f.AllToCurrentBtn->Click();
        EXPECT_EQ(f.AvailableList->Count(), 0);
        EXPECT_EQ(f.AvailableList->SelCount(), 0);
        f.ToCurrentBtn->Click(); // nothing left to move
        f.OKBtn->Click();
        return f.ModalResult();
    });
    std::vector<std::string> current{"a", "b", "c", "d"}, available{"x"};
    ASSERT_TRUE(form<Tslistedit>().Execute(current, available));
    // The current list keeps "a" and "d", then gets "c" back, then "x" and "b" in the order they
    // stood in the available list.
    EXPECT_EQ(current, (std::vector<std::string>{"a", "d", "c", "x", "b"}));
    EXPECT_TRUE(available.empty());
}

TEST_F(SmallDialogsTest, SelectWebcamFindsByEitherAddressWithoutRegardToCase)
{
    const std::vector<WebcamListEntry> entries = {
        {"Harbour", "http://cams.example.invalid/harbour.jpg", "http://example.invalid/"},
        {"Square", "http://town.invalid/square.jpg", "http://CAMS.example.invalid/info"},
        {"Beach", "http://beach.invalid/now.jpg", ""},
    };
    // Matching ignores case and looks in both addresses: "cams.EXAMPLE" finds entry 0 by its
    // picture address and entry 1 by its info address, and the indices come in list order.
    EXPECT_EQ(FindWebcams(entries, "cams.EXAMPLE"), (std::vector<int>{0, 1}));
    EXPECT_EQ(FindWebcams(entries, "now.jpg"), (std::vector<int>{2}));
    EXPECT_TRUE(FindWebcams(entries, "nowhere").empty());

    ModalScript script;
    script.then<Tselectwebcam>([](Tselectwebcam& f) {
        // An empty search raises the message box that the check at the end finds in script.boxes.
        f.FindBtn->Click(); // no text
        f.FindEdit->SetText("CAMS");
        f.FindBtn->Click();
        EXPECT_EQ(f.FoundList->Items(), (std::vector<std::string>{"Harbour", "Square"}));
        f.SelectAllBtn->Click();
        // With both found lines selected, the double click closes the dialog with OK and the
        // chosen indices become 0 and 1.
        f.FoundList->OnDblClick(f.FoundList); // a double click is OK
        return f.ModalResult();
    });
    std::vector<int> chosen;
    ASSERT_TRUE(form<Tselectwebcam>().Execute(entries, chosen));
    EXPECT_EQ(chosen, (std::vector<int>{0, 1}));
    EXPECT_EQ(script.boxes, std::vector<std::string>{"Please enter some text to find"});
}

TEST_F(SmallDialogsTest, DownloadBarMovesOnlyWhileShownAndWrapsAtItsEnd)
{
    Twaitdownload& wait = form<Twaitdownload>();
    // The timer runs only while the form is shown, and stops again when it is hidden.
    EXPECT_FALSE(wait.Timer1.Enabled());
    wait.show();
    EXPECT_TRUE(wait.Timer1.Enabled());
    EXPECT_EQ(wait.Timer1.Interval(), 400u);
    // Each tick moves the bar one step: 100 ticks from 0 reach 100, and the 101st wraps to 0.
    for (int i = 0; i < 100; ++i)
        wait.Timer1Timer();
    EXPECT_EQ(wait.ProgressBar1->Position(), 100);
    wait.Timer1Timer();
    EXPECT_EQ(wait.ProgressBar1->Position(), 0);
    wait.hide();
    EXPECT_FALSE(wait.Timer1.Enabled());
}

TEST_F(SmallDialogsTest, LoadProgressCancelTellsTheOwnerAndHeaderEditorClears)
{
    Tloadprog& progress = form<Tloadprog>();
    progress.CancelBtn->Click(); // no owner yet: nothing happens
    int cancels = 0;
    progress.OnCancel = [&](QObject*) { ++cancels; };
    progress.CancelBtn->Click();
    EXPECT_EQ(cancels, 1);

    ModalScript script;
    script.then<Taddheadedit>([](Taddheadedit& f) {
        // Execute loads the current headers into the memo, and on OK the memo's text replaces
        // them.
        EXPECT_EQ(f.HeaderMemo->Text(), "Accept: image/jpeg");
        f.ClearBtn->Click();
        EXPECT_EQ(f.HeaderMemo->Text(), "");
        f.HeaderMemo->SetText("X-Camera: 2");
        f.OKBtn->Click();
        return f.ModalResult();
    });
    std::string headers = "Accept: image/jpeg";
    ASSERT_TRUE(form<Taddheadedit>().Execute(headers));
    EXPECT_EQ(headers, "X-Camera: 2");
    EXPECT_EQ(form<Taddheadedit>().Caption(), "Additonal HTTP Headers");
}

TEST_F(SmallDialogsTest, RecordingPropertiesShowSizeAndTheHourFromTheName)
{
    orvtest::ScratchFolder folder;
    // The name's digits carry the date and hour: 2004123118 is 31 December 2004 at 18:00, and the
    // end time shown is one hour later.
    const std::string file = folder.file("2004123118.MJPG");
    // 5000 bytes show as "4 KB": the size is divided by 1024 and rounded down, as 1023 giving "0
    // KB" below confirms.
    ASSERT_TRUE(orvtest::writeFile(file, std::string(5000, 'x')));
    const QLocale locale;
    // The date is formatted with the running locale's short format, so the expectation holds
    // whatever the locale.
    const std::string date = locale.toString(QDate(2004, 12, 31), QLocale::ShortFormat).toStdString();
    ModalScript script;
    script.then<Tmjpproperties>([&](Tmjpproperties& f) {
        EXPECT_EQ(f.FileNameValue->Caption(), file);
        EXPECT_EQ(f.FileNameValue->toolTip().toStdString(), file);
        EXPECT_EQ(f.FileSizeValue->Caption(), "4 KB");
        EXPECT_EQ(f.StartTimeValue->Caption().substr(0, 5), "18:00");
        EXPECT_EQ(f.EndTimeValue->Caption().substr(0, 5), "19:00");
        // The end caption finishes with "on" and that short date: the last date-length-plus-two
        // characters are compared.
        EXPECT_EQ(f.EndTimeValue->Caption().substr(f.EndTimeValue->Caption().size() - date.size() - 2),
                  "on" + date);
        return int(gui::mrOk);
    });
    form<Tmjpproperties>().Execute(file);

    // A recording of the host that is not on this disk: name and hours, no size, no error.
    script.then<Tmjpproperties>([](Tmjpproperties& f) {
        // The second file does not exist. The size stays empty, while the hour, 07:00 from
        // "2005062007", still comes from the name.
        EXPECT_EQ(f.FileSizeValue->Caption(), "");
        EXPECT_EQ(f.StartTimeValue->Caption().substr(0, 5), "07:00");
        f.show();
        f.CloseBtn->setFocus();
        QTest::keyClick(f.CloseBtn, Qt::Key_A); // a key pressed on "Close" closes
        f.hide();
        return f.ModalResult();
    });
    form<Tmjpproperties>().Execute("2005062007.MJPG");
    // No message box was raised for the missing file, and every scripted answer was used.
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(RecordingTimeText(0), "");
    EXPECT_EQ(FileSizeText(1023), "0 KB");
}

TEST_F(SmallDialogsTest, SplashShowsTheProgramFoldersPictureUnlessItWouldTakeTooMuchMemory)
{
    orvtest::ScratchHome home;
    // The splash reads splash.jpg from the home folder when it is created, so each picture is
    // written before the form is fetched.
    const auto writeSplash = [&](const std::string& bytes) {
        QFile file(QString::fromStdString(home.file("splash.jpg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    };
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    std::string jpeg;
    ASSERT_TRUE(EncodeJpeg(small, 90, jpeg));

    writeSplash(jpeg);
    Tsplash1& splash = form<Tsplash1>();
    EXPECT_EQ(splash.Image1->size(), QSize(40, 30));
    // The form is 8 pixels larger than its picture each way: 40 x 30 gives 48 x 38, and the
    // built-in 400 x 240 gives 408 x 248.
    EXPECT_EQ(splash.size(), QSize(48, 38));
    // Destroying the forms makes the next fetch build a new splash, which reads the file again.
    FormRegistry::Instance().DestroyAll();

    // A picture of 6000 x 4000 would take more memory than a splash may:
    // the built-in picture stays.
    QImage large(6000, 4000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    // Quality 10 keeps the file small. It is the picture's 6000 x 4000, 24 million pixels, that
    // the splash refuses.
    ASSERT_TRUE(EncodeJpeg(large, 10, jpeg));
    writeSplash(jpeg);
    Tsplash1& huge = form<Tsplash1>();
    EXPECT_EQ(huge.Image1->size(), QSize(400, 240));
    EXPECT_EQ(huge.size(), QSize(408, 248));
}
