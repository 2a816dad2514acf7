// The picture display of the main window: camera cells and their colours,
// the single picture at each zoom, the change callback, camera switching,
// the 2 x 2 page (drag and drop, rotation), the thumbnail size and captions.
#include "app/dialogs/selthumbsize.h"
#include "app/picture_geometry.h"
#include "main_window_fixture.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QApplication>
#include <QTest>
#include <QTextStream>

using namespace orv;
using orvtest::MainWindowTest;
using gui::TColor;

namespace {

// Makes a picture of one flat colour, so any sampled pixel shows whether the picture or a frame
// was drawn there.
QImage Solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes at quality 95 and wraps the bytes as a JPEG picture, the same form the window gets from
// the host. A failed encode is reported, not thrown.
CurrentPicture PictureOf(QSize size, QColor colour)
{
    std::string jpeg;
    EXPECT_TRUE(EncodeJpeg(Solid(size, colour), 95, jpeg));
    return CurrentPicture::FromJpeg(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
}

// Adds the absolute differences of the three channels, so JPEG loss on a flat colour stays under
// the tolerance while a different colour does not.
bool Near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// Builds a reply header carrying only a camera number and a no-new-picture flag, plus a fixed
// status. This lets the change callback be driven without the host.
ReplyHeader HeaderFor(int32_t camera, uint8_t noNewPicture)
{
    ReplyHeader h;
    ReplyLayout::Camera.write(h.bytes().data(), camera);
    ReplyLayout::NoNewPicture.write(h.bytes().data(), noNewPicture);
    ReplyLayout::Status.write(h.bytes().data(), 801);
    return h;
}

// The control flag defaults to 1. The rotation tests pass 0 for cameras that rotation must skip.
orvfake::FakeCamera Cam(const std::string& name, bool running, uint8_t mode, uint8_t control = 1)
{
    orvfake::FakeCamera c = orvfake::NamedCamera(name);
    c.running = running;
    c.monitorMode = mode;
    c.control = control;
    return c;
}

} // namespace

class PictureTest : public MainWindowTest {
protected:
    // Connects to the simulated host and waits until every shown camera has
    // answered at least once.
    Torvmain& connected(std::vector<orvfake::FakeCamera> cameras = {})
    {
        // With no list given, the simulated host keeps its own cameras.
        if (!cameras.empty())
            host.setCameras(cameras);
        useHost(false, 50);
        editConfig([](ConfigRecord& c) { c.SetPanelWidth(360); }); // two columns of thumbnails
        Torvmain& w = start();
        connect();
        EXPECT_EQ(w.ToolButton4->Caption(), "Connected");
        const int count = w.Manager()->GetCount();
        EXPECT_TRUE(orvtest::waitUntil(
            [&] {
                for (int n = 1; n <= count; ++n) {
                    tremotewebcam* c = w.Manager()->GetCamera(n);
                    // Cameras with a negative shown index are not in the grid, so the wait does
                    // not depend on their replies.
                    if (c->ShownIndex() >= 0 && c->Echo2() == 0)
                        return false;
                }
                return true;
            },
            10000));
        // Runs the resize handler at once rather than waiting for its timer, so the grid's columns
        // match the panel before any test reads them.
        w.resizetimerTimer();
        return w;
    }

    QImage gridShot() { return window->DrawGrid11->viewport()->grab().toImage(); }
};

// Each row sets whether the cell has a background and whether it is selected, then gives the
// colour expected at the outer pixel and at the corner pixel (1, 1).
TEST_F(PictureTest, CellFrameSelectionAndNameAreaFollowTheCamerasRecord)
{
    Torvmain& w = start(false);
    struct { bool background, selected; TColor fill, corner; } cases[] = {
        {true, false, gui::clBtnFace, gui::clBtnFace},
        {false, false, 0x808080, 0x808080},
        {true, true, gui::clBtnFace, gui::clHighlight},
    };
    for (const auto& k : cases) {
        gui::TBitmap b(160, 120);
        // A 32 x 24 blue picture is stretched into the cell's picture place. No status light and
        // no banner are drawn, so only frame, selection and name area are tested.
        w.DrawCameraCell(b.Canvas(), gui::Rect(0, 0, 160, 120), Solid({32, 24}, Qt::blue), "Gate", gui::clBtnText,
                         k.selected, k.background, gui::clNone, false);
        const gui::TCanvas& c = b.Canvas();
        EXPECT_EQ(c.Pixel(0, 0), gui::ColorToRGB(k.fill));
        EXPECT_EQ(c.Pixel(1, 1), gui::ColorToRGB(k.corner));
        EXPECT_EQ(c.Pixel(2, 2), gui::ColorToRGB(k.selected ? gui::clHighlight : gui::clBtnHighlight));
        EXPECT_EQ(c.Pixel(80, 50), gui::clBlue);        // the thumbnail in (6, 6, 154, 98)
        EXPECT_EQ(c.Pixel(153, 97), gui::clBlue);
        EXPECT_NE(c.Pixel(154, 50), gui::clBlue);
        EXPECT_EQ(c.Pixel(4, 50), gui::ColorToRGB(gui::clBtnShadow)); // the sunken frame's left edge
        // This pixel lies in the name strip under the picture, whose colour follows the background
        // flag.
        EXPECT_EQ(c.Pixel(150, 116), gui::ColorToRGB(k.background ? gui::clBtnFace : gui::clBtnShadow));
    }
}

TEST_F(PictureTest, TheStatusLightShowsTheModeAndTheBannerMarksAnOfflineCamera)
{
    Torvmain& w = start(false);
    for (TColor light : {TColor(0x00FFFF), TColor(0xFF00FF), TColor(0x00FF00), gui::clBtnShadow}) {
        gui::TBitmap b(160, 120);
        // With no picture at all, the status light and the offline banner are still drawn.
        w.DrawCameraCell(b.Canvas(), gui::Rect(0, 0, 160, 120), QImage(), "x", gui::clBtnText, false, true, light, true);
        EXPECT_EQ(b.Canvas().Pixel(148, 108), gui::ColorToRGB(light));
        EXPECT_EQ(b.Canvas().Pixel(144, 108), gui::clBlack); // the light's outline
        EXPECT_EQ(b.Canvas().Pixel(8, 66), gui::clRed);      // the banner from y = 60 to 75
        EXPECT_NE(b.Canvas().Pixel(8, 58), gui::clRed);
    }
    gui::TBitmap quad(160, 120);
    w.DrawCameraCell(quad.Canvas(), gui::Rect(0, 0, 160, 120), QImage(), "x", gui::clBlack, false, true, gui::clNone, false);
    EXPECT_EQ(quad.Canvas().Pixel(148, 108), gui::ColorToRGB(gui::clBtnFace)); // no light on a 2 x 2 cell
}

TEST_F(PictureTest, EachThumbnailCellShowsItsCamerasState)
{
    orvfake::FakeCamera styled = Cam("D", false, 255);
    styled.frameStyle = 1;
    // Camera A monitors (255), B detects motion (254), C records (0) and D is stopped with frame
    // style 1. Each cell's light and frame are checked in shown order.
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 254), Cam("C", true, 0), styled});
    ASSERT_EQ(w.Manager()->GetShownCount(), 4);
    const QImage shot = gridShot();
    const TColor lights[] = {0x00FFFF, 0xFF00FF, 0x00FF00, gui::clBtnShadow};
    for (int shown = 0; shown < 4; ++shown) {
        const int columns = w.DrawGrid11->ColCount();
        const gui::TRect r = w.DrawGrid11->CellRect(shown % columns, shown / columns);
        ASSERT_FALSE(r.IsEmpty()) << shown;
        // In a 160 x 120 cell, 12 pixels in from the bottom-right corner is (148, 108), the centre
        // of the status light.
        EXPECT_EQ(gui::FromQColor(shot.pixelColor(r.Right - 12, r.Bottom - 12)), gui::ColorToRGB(lights[shown])) << shown;
        // Only the camera with frame style 1 expects the button-face corner. The others expect the
        // grey of a cell drawn without background.
        EXPECT_EQ(gui::FromQColor(shot.pixelColor(r.Left, r.Top)),
                  gui::ColorToRGB(shown == 3 ? gui::clBtnFace : TColor(0x808080)))
            << shown;
    }
    // Camera 1 is selected after the connect.
    const gui::TRect first = w.DrawGrid11->CellRect(0, 0);
    // The pixel one in from the corner is where selection is drawn.
    EXPECT_EQ(gui::FromQColor(shot.pixelColor(first.Left + 1, first.Top + 1)), gui::ColorToRGB(gui::clHighlight));
    // A stopped camera sends no new picture: its cell carries the banner.
    const int columns = w.DrawGrid11->ColCount();
    const gui::TRect stopped = w.DrawGrid11->CellRect(3 % columns, 3 / columns);
    // In a 120-high cell this is y = 66, inside the banner that runs from 60 to 75.
    EXPECT_EQ(gui::FromQColor(shot.pixelColor(stopped.Left + 8, stopped.Top + stopped.Height() / 2 + 6)), gui::clRed);
}

TEST_F(PictureTest, EmptyPositionsAreFilledWithTheWindowColour)
{
    Torvmain& w = connected({Cam("A", true, 255)});
    // Forcing two columns with one camera leaves the second cell empty. The row count is updated
    // and the grid repainted so that cell is drawn.
    w.DrawGrid11->SetColCount(2);
    w.UpdateGridRowCount();
    w.DrawGrid11->Repaint();
    const QImage shot = gridShot();
    const gui::TRect empty = w.DrawGrid11->CellRect(1, 0);
    ASSERT_FALSE(empty.IsEmpty());
    EXPECT_EQ(gui::FromQColor(shot.pixelColor(empty.Left + 10, empty.Top + 10)), gui::ColorToRGB(gui::clWindow));
}

TEST_F(PictureTest, ZoomButtonsSetTheModeTheLabelAndTheButtons)
{
    Torvmain& w = start();
    // Buttons 33, 35, 34, 36 and 1 step in, set 100%, step out, stretch and fit. From Stretch a
    // step out goes to 75%, as in the geometry table.
    struct { gui::TSpeedButton* button; int mode; const char* label; } steps[] = {
        {w.SpeedButton33, 5, " (150%) "}, {w.SpeedButton33, 6, " (200%) "}, {w.SpeedButton33, 7, " (300%) "},
        {w.SpeedButton35, 4, " (100%)"},  {w.SpeedButton34, 3, " (75%)"},   {w.SpeedButton34, 2, " (50%) "},
        {w.SpeedButton34, 1, " (25%)"},   {w.SpeedButton36, -2, " (Stretch)"}, {w.SpeedButton34, 3, " (75%)"},
        {w.SpeedButton1, -1, " (Fit)"},
    };
    for (const auto& s : steps) {
        s.button->Click();
        EXPECT_EQ(w.ZoomMode(), s.mode);
        EXPECT_EQ(w.ZoomModeLabel->Caption(), s.label);
        // Stepping in is disabled only at 300%, and stepping out only at 25%.
        EXPECT_EQ(w.SpeedButton33->isEnabled(), s.mode != 7) << s.mode;
        EXPECT_EQ(w.SpeedButton34->isEnabled(), s.mode != 1) << s.mode;
    }
    // A mode outside the range falls back to Fit.
    for (int bad : {0, 8, -3}) {
        w.SetZoom(bad);
        EXPECT_EQ(w.ZoomMode(), -1);
    }
}

TEST_F(PictureTest, ThePictureIsCentredWithItsBevelsAndSizeLabel)
{
    Torvmain& w = start();
    const QSize box = w.ScrollBox1->size();
    // The box must leave the picture more than a 10-pixel margin on each side, or the bevels would
    // not be shown.
    ASSERT_GT(box.width(), 360);
    ASSERT_GT(box.height(), 280);
    const CurrentPicture picture = PictureOf({320, 240}, Qt::red);
    w.DisplayPicture(&picture, 2, false, false);
    const QPoint origin = CentredOrigin(box, {320, 240});
    EXPECT_EQ(w.Image1->geometry(), QRect(origin, QSize(320, 240)));
    EXPECT_EQ(w.SizeLabel->Caption(), "Size 320 x 240 ");
    EXPECT_EQ(w.DisplayKind(), 2);
    const BevelPlacement bevels = PlaceBevels(box, {320, 240});
    ASSERT_TRUE(bevels.shown);
    EXPECT_TRUE(w.Bevel1->isVisible());
    EXPECT_EQ(w.Bevel1->geometry(), bevels.inner);
    EXPECT_EQ(w.Bevel2->geometry(), bevels.outer);
    // The colour is compared loosely because the picture went through JPEG.
    EXPECT_TRUE(Near(w.Image1->Picture().Image().pixelColor(100, 100), Qt::red));

    for (int mode : {-2, 1, 5}) {
        w.SetZoom(mode);
        // The widget's size is compared with the geometry function for the same box, so drawing
        // and arithmetic must agree.
        EXPECT_EQ(w.Image1->size(), *DisplaySize({320, 240}, box, mode)) << mode;
    }
    w.SetZoom(7); // 960 x 720: larger than the box, at its origin, no bevels
    EXPECT_EQ(w.Image1->geometry(), QRect(0, 0, 960, 720));
    EXPECT_FALSE(w.Bevel1->isVisible());
    EXPECT_FALSE(w.Bevel2->isVisible());
}

TEST_F(PictureTest, NoRoomForThePictureDrawsNothingAndFailsNothing)
{
    Torvmain& w = start();
    const CurrentPicture picture = PictureOf({320, 240}, Qt::green);
    w.DisplayPicture(&picture, 2, false, false);
    const QRect before = w.Image1->geometry();
    // Six pixels is less than the 8 taken off each side, so Fit and Stretch get no size and the
    // picture keeps its last geometry.
    w.ScrollBox1->setFixedSize(6, 6);
    for (int mode : {-1, -2}) {
        w.SetZoom(mode);
        EXPECT_EQ(w.Image1->geometry(), before);
    }
    EXPECT_EQ(w.CurrentPictureObject()->Width(), 320); // the picture is kept
    // setFixedSize set both the minimum and the maximum, so both are undone.
    w.ScrollBox1->setMinimumSize(0, 0);
    w.ScrollBox1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

TEST_F(PictureTest, AnEmptyPictureClearsThePane)
{
    Torvmain& w = start();
    const CurrentPicture picture = PictureOf({64, 48}, Qt::green);
    w.DisplayPicture(&picture, 2, false, false);
    const CurrentPicture nothing;
    // An empty picture clears the pane and resets the kind to 0, whatever kind is passed.
    w.DisplayPicture(&nothing, 5, false, false);
    EXPECT_EQ(w.Image1->size(), QSize(0, 0));
    EXPECT_EQ(w.DisplayKind(), 0);
    EXPECT_FALSE(w.Bevel1->isVisible());
}

TEST_F(PictureTest, RepliesAreCountedOnlyForShownCamerasWithANewPicture)
{
    // Camera B is listed in the ignore file, so its replies must not be counted.
    QFile ignore(QString::fromStdString(home.file("ignore.cam")));
    ASSERT_TRUE(ignore.open(QIODevice::WriteOnly));
    ignore.write("B\r\n");
    ignore.close();
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    // Polling is stopped and allowed to finish so that only the replies sent here move the
    // counter.
    w.Manager()->DeactivateAll();
    ASSERT_TRUE(waitForPollsToLand());
    w.ResetFrameCounter();
    // Counted only when the camera is shown, in range and has a new picture. Zero, a camera beyond
    // the two, negative numbers and the largest int are all refused.
    struct { int32_t camera; uint8_t noNew; int counted; } cases[] = {
        {1, 0, 1}, {1, 1, 0}, {2, 0, 0} /* ignored */, {0, 0, 0}, {3, 0, 0}, {-7, 0, 0}, {0x7FFFFFFF, 0, 0},
    };
    for (const auto& k : cases) {
        const int before = w.FrameCounter();
        w.CameraPictureChanged(HeaderFor(k.camera, k.noNew));
        EXPECT_EQ(w.FrameCounter() - before, k.counted) << k.camera;
    }
}

TEST_F(PictureTest, AnotherCamerasReplyLeavesTheSinglePictureAlone)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    w.Manager()->DeactivateAll();
    ASSERT_TRUE(waitForPollsToLand());
    w.ClearPicturePane();
    // Camera 2 is not current, so its reply leaves the cleared pane empty.
    w.CameraPictureChanged(HeaderFor(2, 0));
    EXPECT_EQ(w.Image1->size(), QSize(0, 0));
    w.CameraPictureChanged(HeaderFor(1, 0));
    // A reply for the current camera redraws it from the 32 x 24 picture it already holds.
    EXPECT_EQ(w.Image1->size(), QSize(32, 24));
}

TEST_F(PictureTest, ClickingAThumbnailMakesItsCameraCurrentAndSelected)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", false, 255)});
    // The enhancer is set while camera 1 is still current.
    w.SetEnhancer(7, 9, true);
    const int columns = w.DrawGrid11->ColCount();
    // Cells are numbered row by row, so index 1 is column 1 % columns, row 1 / columns. With a
    // single column it is the second row.
    const gui::TRect second = w.DrawGrid11->CellRect(1 % columns, 1 / columns);
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::LeftButton, {}, QPoint(second.Left + 20, second.Top + 20));
    EXPECT_EQ(w.CurrentCamera(), 2);
    EXPECT_EQ(w.PreviousCamera(), 1);
    EXPECT_EQ(w.Manager()->GetCamera(2)->Selected(), 1);
    EXPECT_EQ(w.Manager()->GetCamera(1)->Selected(), 0);
    EXPECT_EQ(w.DrawGrid11->Col(), 1 % columns);
    EXPECT_EQ(w.CameraNameLabel->Caption(), "B");
    EXPECT_EQ(w.CameraStatusLabel->Caption(), "Stopped");
    // Camera B is stopped, so the stop button is down and the monitor button up.
    EXPECT_TRUE(w.stopbtn->Down());
    EXPECT_FALSE(w.monbtn->Down());
    // The enhancer values stay with the camera they were set on.
    const CameraRecord& first = w.Manager()->GetCamera(1)->Record();
    EXPECT_EQ(first.EnhancerValue1(), 7);
    EXPECT_EQ(first.EnhancerValue2(), 9);
    EXPECT_EQ(first.EnhancerOn(), 1);
    EXPECT_FALSE(w.enhancebtn->Down());
    w.ShowCurrentCamera(1);
    // Showing camera 1 again brings back its enhancer state on the button.
    EXPECT_TRUE(w.enhancebtn->Down());
}

TEST_F(PictureTest, TheStatusLineTellsTheCamerasMode)
{
    orvfake::FakeCamera masked = Cam("M", true, 254);
    masked.motionMask = 1;
    orvfake::FakeCamera own = Cam("O", true, 7);
    own.statusText = "busy";
    orvfake::FakeCamera amp = Cam("R&D", true, 0);
    amp.address = "a&b";
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 254), masked, amp, Cam("S", false, 255), own});
    // Modes 255, 254 and 0 read Monitoring, Motion Detection and Recording; 254 with a motion mask
    // adds "with mask". A stopped camera reads Stopped. Mode 7 shows no status and puts the
    // camera's own status text in the centre label.
    struct { int camera; const char* status; const char* centre; } cases[] = {
        {1, "Monitoring", "http://127.0.0.1/image.jpg"}, {2, "Motion Detection", nullptr},
        {3, "Motion Detection with mask", nullptr},     {4, "Recording", "http://a&b/image.jpg"},
        {5, "Stopped", nullptr},                         {6, "", "busy"},
    };
    for (const auto& k : cases) {
        w.SelectCamera(k.camera);
        EXPECT_EQ(w.CameraStatusLabel->Caption(), k.status) << k.camera;
        if (k.centre) {
            EXPECT_EQ(w.CentreLabel->text().toStdString(), k.centre) << k.camera;
        }
    }
    w.SelectCamera(4);
    // The name containing an ampersand is expected verbatim in the label's text.
    EXPECT_EQ(w.CameraNameLabel->text().toStdString(), "R&D");
    // No camera type is loaded: patrol stays off.
    EXPECT_FALSE(w.patrolbtn->isEnabled());
    EXPECT_EQ(w.patrolbtn->ImageIndex(), 72);
}

TEST_F(PictureTest, AThumbnailDraggedOntoATwoByTwoCellShowsThereAndOthersAreRefused)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255), Cam("C", true, 255)});
    w.PageControl2->SetActivePage(w.QuadSheet);
    w.resizetimerTimer();
    w.SetQuadCameras({1, 2, 3, 1});
    const int columns = w.DrawGrid11->ColCount();
    // Index 2 is camera C, whose thumbnail is dragged onto 2 x 2 cell 1.
    const gui::TRect from = w.DrawGrid11->CellRect(2 % columns, 2 / columns);
    const gui::TRect to = w.DrawGrid13->CellRect(1, 0);
    ASSERT_FALSE(from.IsEmpty());
    ASSERT_FALSE(to.IsEmpty());
    QWidget* source = w.DrawGrid11->viewport();
    const QPoint press(from.Left + 20, from.Top + 20);
    // The mouse events all go to the source viewport, so the target inside the 2 x 2 grid is
    // mapped into the source's coordinates.
    const QPoint target = source->mapFromGlobal(w.DrawGrid13->viewport()->mapToGlobal(QPoint(to.Left + 30, to.Top + 30)));
    QTest::mousePress(source, Qt::LeftButton, {}, press);
    // A short move comes first, so the press becomes a drag before the pointer travels to the
    // target.
    QTest::mouseMove(source, press + QPoint(10, 10));
    QTest::mouseMove(source, target);
    QTest::mouseRelease(source, Qt::LeftButton, {}, target);
    EXPECT_EQ(w.CurrentCamera(), 3);
    // Only cell 1 changes, and the dropped camera also becomes current.
    EXPECT_EQ(w.QuadCameras(), (std::array<int32_t, 4>{1, 3, 3, 1}));

    // accept starts true so that a refusal is seen as the handler setting it false. Only a dragged
    // camera is accepted.
    bool accept = true;
    gui::TDragObject foreign;
    w.DrawGrid13DragOver(w.DrawGrid13, &foreign, 10, 10, accept);
    EXPECT_FALSE(accept);
    tdraggedwebcam camera(1);
    w.DrawGrid13DragOver(w.DrawGrid13, &camera, 10, 10, accept);
    EXPECT_TRUE(accept);
}

TEST_F(PictureTest, AClickOnATwoByTwoCellMakesItsCameraCurrent)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    w.PageControl2->SetActivePage(w.QuadSheet);
    w.resizetimerTimer();
    // Cell 0 holds camera 2, cells 1 and 2 hold nothing, and cell 3 holds a camera number beyond
    // the two that exist.
    w.SetQuadCameras({2, 0, 0, 9});
    const gui::TRect cell = w.DrawGrid13->CellRect(0, 0);
    QTest::mouseClick(w.DrawGrid13->viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
    EXPECT_EQ(w.CurrentCamera(), 2);
    const gui::TRect beyond = w.DrawGrid13->CellRect(1, 1); // camera 9 does not exist
    QTest::mouseClick(w.DrawGrid13->viewport(), Qt::LeftButton, {}, QPoint(beyond.Left + 5, beyond.Top + 5));
    // A click on a cell whose camera does not exist leaves the current camera alone.
    EXPECT_EQ(w.CurrentCamera(), 2);
    const QImage shot = w.DrawGrid13->viewport()->grab().toImage();
    const gui::TRect empty = w.DrawGrid13->CellRect(1, 0);
    // A cell holding 0 is filled with the window colour.
    EXPECT_EQ(gui::FromQColor(shot.pixelColor(empty.Left + 10, empty.Top + 10)), gui::ColorToRGB(gui::clWindow));
}

TEST_F(PictureTest, RotationSkipsCamerasTheHostHasDisabled)
{
    Torvmain& w = connected({Cam("1", true, 255), Cam("2", true, 255, 0), Cam("3", true, 255), Cam("4", true, 255),
                             Cam("5", true, 255, 0), Cam("6", true, 255)});
    // Cameras 2 and 5 have control 0. From {1, 2, 3, 4}: cell 0 skips 5 and takes 6, cell 1 wraps
    // to 1, cell 2 skips 2 and takes 3, and cell 3 takes 4.
    w.SetQuadCameras({1, 2, 3, 4});
    w.rotatecheckbox->SetChecked(true);
    EXPECT_TRUE(w.autorotatetimer.Enabled());
    // Ticking the box starts a 5000 ms timer. The handler is then called directly instead of
    // waiting for it.
    EXPECT_EQ(w.autorotatetimer.Interval(), 5000u);
    w.autorotatetimerTimer();
    EXPECT_EQ(w.QuadCameras(), (std::array<int32_t, 4>{6, 1, 3, 4}));
    w.rotatecheckbox->SetChecked(false);
    EXPECT_FALSE(w.autorotatetimer.Enabled());
}

TEST_F(PictureTest, RotationWithEveryCameraDisabledChangesNothingAndEnds)
{
    Torvmain& w = connected({Cam("1", true, 255, 0), Cam("2", true, 255, 0)});
    // Only two cameras exist, both with control 0. Cells 3 and 4 lie beyond the count, and every
    // cell is left as it was.
    w.SetQuadCameras({1, 2, 3, 4});
    w.autorotatetimerTimer();
    EXPECT_EQ(w.QuadCameras(), (std::array<int32_t, 4>{1, 2, 3, 4}));
}

TEST_F(PictureTest, TheThumbnailSizeChosenSetsTheCellsAndIsStored)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255), Cam("C", true, 255)});
    // Answers the modal thumbnail-size dialog by choosing the 160 x 120 preview. Any other form
    // gets Cancel.
    modalAnswer = [](gui::TForm& form) {
        auto* picker = dynamic_cast<Tselthumbsize*>(&form);
        if (!picker)
            return int(gui::mrCancel);
        // The dialog is expected to name camera A, the current camera.
        EXPECT_EQ(picker->CameraLabel->Caption(), "A");
        picker->SizeButtons[2]->Click(); // the 160 x 120 preview
        return picker->ModalResult();
    };
    w.thumbsizebtn->Click();
    EXPECT_EQ(w.DrawGrid11->DefaultColWidth(), 172);
    EXPECT_EQ(w.DrawGrid11->DefaultRowHeight(), 146);
    EXPECT_EQ(w.DISKMAN.CellWidth(), 172);
    EXPECT_EQ(w.DISKMAN.CellHeight(), 146);
    // Written at once, not only at close: a crash keeps the choice.
    tregconfig store;
    DiskManRecord stored;
    store.ReadDiskMan(stored);
    EXPECT_EQ(stored.CellWidth(), 172);
    EXPECT_EQ(stored.CellHeight(), 146);
    // Once the resize timer has run, the columns match the geometry function for three shown
    // cameras.
    ASSERT_TRUE(orvtest::waitUntil([&] { return !w.resizetimer.Enabled(); }, 10000));
    EXPECT_EQ(w.DrawGrid11->ColCount(),
              ThumbnailColumns(w.DrawGrid11->width(), w.DrawGrid11->height(), 172, 146, 3));

    // Cancelling the dialog keeps the cell size already chosen.
    modalAnswer = [](gui::TForm&) { return int(gui::mrCancel); };
    w.thumbsizebtn->Click();
    EXPECT_EQ(w.DrawGrid11->DefaultColWidth(), 172);
}

TEST_F(PictureTest, ABadCaptionTemplateDrawsNoCaptionAndIsReportedOnce)
{
    Torvmain& w = connected({Cam("A", true, 255)});
    w.CaptionSettings.SetCaptionsOn(true);
    // The template has an opening "<" with no closing ">".
    w.CaptionSettings.SetCaptionTemplate("<CAMNAME at noon");
    const int frames = w.FrameCounter();
    // Several frames are waited for, then events are pumped, so a report repeated on each frame
    // would show up as more than one message.
    ASSERT_TRUE(orvtest::waitUntil([&] { return w.FrameCounter() >= frames + 3; }, 10000));
    orvtest::pumpFor(100);
    EXPECT_EQ(messages, (std::vector<std::string>{"Unmatched \"<\" in caption"}));
    // A caption that cannot be drawn does not stop the picture from being shown.
    EXPECT_EQ(w.Image1->size(), QSize(32, 24)); // the picture is still shown
}

TEST_F(PictureTest, CaptionsAreDrawnOnTheSinglePicture)
{
    Torvmain& w = connected({Cam("A", true, 255)});
    w.Manager()->DeactivateAll();
    ASSERT_TRUE(waitForPollsToLand());
    w.SetZoom(4);
    const CurrentPicture picture = PictureOf({320, 240}, Qt::white);
    w.DisplayPicture(&picture, 2, false, true);
    // The plain picture is copied before captions are turned on, so it can be compared with the
    // captioned one.
    const QImage plain = w.Image1->Picture().Image().copy();
    w.CaptionSettings.SetCaptionsOn(true);
    w.CaptionSettings.SetCaptionTemplate("<CAMNAME>");
    w.CaptionSettings.SetFontSize(14);
    w.CaptionSettings.SetBackgroundColor(0x0000FF); // red behind the text
    w.RedisplayCurrentPicture();
    const QImage captioned = w.Image1->Picture().Image();
    EXPECT_NE(plain, captioned);
    // Only the caption line changes, and the picture below it stays white.
    EXPECT_TRUE(Near(captioned.pixelColor(160, 200), Qt::white)); // below the caption line
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureTest, AnEightBitScreenShowsTheQuantisedPictureWithoutTheBanner)
{
    const CurrentPicture picture = PictureOf({400, 200}, QColor(30, 200, 90));
    // The window is started afresh for each screen depth, because the depth is set before start.
    for (int depth : {24, 8}) {
        colorDepth = depth;
        Torvmain& w = start();
        EXPECT_EQ(w.ColorDepth(), depth);
        w.SetZoom(4);
        w.DisplayPicture(&picture, 2, true, true);
        const QImage shown = w.Image1->Picture().Image();
        if (depth == 24) {
            // On a 24-bit screen the offline banner is drawn across the picture.
            EXPECT_EQ(gui::FromQColor(shown.pixelColor(60, 160)), gui::clRed); // the banner
        } else {
            EXPECT_EQ(shown.format(), QImage::Format_RGB32); // the image control's bitmap
            // On an 8-bit screen no banner is drawn, and the quantised colour needs a wider
            // tolerance.
            EXPECT_TRUE(Near(shown.pixelColor(60, 160), QColor(30, 200, 90), 60))
                << shown.pixelColor(60, 160).name().toStdString();
        }
        EXPECT_TRUE(Near(shown.pixelColor(200, 20), QColor(30, 200, 90), 60));
        // The window is destroyed so the next pass can start one with the other depth.
        FormRegistry::Instance().DestroyAll();
    }
}

TEST_F(PictureTest, TheEnhancerStretchesALowContrastPicture)
{
    Torvmain& w = start();
    w.SetZoom(4);
    QImage grey(200, 100, QImage::Format_RGB32);
    // A low-contrast ramp: x / 8 runs from 0 to 24, so the grey goes from 100 to 124 from left to
    // right.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            grey.setPixelColor(x, y, QColor(100 + x / 8, 100 + x / 8, 100 + x / 8));
    std::string jpeg;
    ASSERT_TRUE(EncodeJpeg(grey, 100, jpeg));
    const CurrentPicture picture = CurrentPicture::FromJpeg(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    w.DisplayPicture(&picture, 2, false, true);
    const int plainLeft = w.Image1->Picture().Image().pixelColor(2, 50).red();
    w.SetEnhancer(3, 3, true);
    w.RedisplayCurrentPicture();
    const QImage enhanced = w.Image1->Picture().Image();
    // The enhancer must spread the ramp, darkening the left edge by more than 40 and lifting the
    // right edge above 200.
    EXPECT_LT(enhanced.pixelColor(2, 50).red(), plainLeft - 40);
    EXPECT_GT(enhanced.pixelColor(196, 50).red(), 200);
    // The button is the on switch.
    w.enhancebtn->setEnabled(true);
    w.enhancebtn->Click();
    EXPECT_FALSE(w.enhancebtn->Down());
    w.RedisplayCurrentPicture();
    // With the enhancer off, the picture returns to within 3 of its plain value.
    EXPECT_NEAR(w.Image1->Picture().Image().pixelColor(2, 50).red(), plainLeft, 3);
}

TEST_F(PictureTest, APatrolCapableCameraTypeEnablesThePatrolButton)
{
    QByteArray type(18224, '\0');
    type[0] = 5;
    type.replace(1, 5, "Dome1");
    type[5890] = 4;
    QFile cdf(QString::fromStdString(home.file("DOME1.CDF")));
    ASSERT_TRUE(cdf.open(QIODevice::WriteOnly));
    cdf.write(type);
    cdf.close();
    // Camera D names the type in the file and has patrol on. Camera S names it in lower case and
    // has type field 3.
    orvfake::FakeCamera dome = Cam("D", true, 255);
    dome.typeName = "DOME1";
    dome.patrol = true;
    orvfake::FakeCamera skipped = Cam("S", true, 255);
    skipped.typeName = "dome1";
    skipped.typeField = 3;
    Torvmain& w = connected({dome, Cam("Plain", true, 255), skipped});
    w.SelectCamera(1);
    EXPECT_TRUE(w.patrolbtn->isEnabled());
    EXPECT_EQ(w.patrolbtn->ImageIndex(), 71);
    // The button is enabled, shown with image 71 and down, because the camera's patrol is on.
    EXPECT_TRUE(w.patrolbtn->Down());
    w.SelectCamera(2);
    EXPECT_FALSE(w.patrolbtn->isEnabled());
    EXPECT_EQ(w.patrolbtn->ImageIndex(), 72);
    EXPECT_FALSE(w.patrolbtn->Down());
    w.SelectCamera(3); // type 3: no lookup, the button stays off
    EXPECT_FALSE(w.patrolbtn->isEnabled());
}

TEST_F(PictureTest, AReplyRepaintsEveryTwoByTwoCellOfItsCamera)
{
    // Polling is stopped so that only the replies sent here cause repaints.
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    w.Manager()->DeactivateAll();
    ASSERT_TRUE(waitForPollsToLand());
    w.PageControl2->SetActivePage(w.QuadSheet);
    w.resizetimerTimer();
    w.SetQuadCameras({1, 1, 2, 0});
    // The grid is painted once before the hook goes in, so the draws recorded afterwards come from
    // the reply.
    w.DrawGrid13->Repaint();
    std::vector<int> drawn;
    const auto original = w.DrawGrid13->OnDrawCell;
    // Records each drawn cell by index, row by row, and still calls the original drawing.
    w.DrawGrid13->OnDrawCell = [&](QObject* s, int col, int row, const gui::TRect& r, gui::TGridDrawState st) {
        drawn.push_back(row * 2 + col);
        original(s, col, row, r, st);
    };
    w.CameraPictureChanged(HeaderFor(1, 0));
    std::sort(drawn.begin(), drawn.end());
    // Camera 1 is in cells 0 and 1, so a reply for it repaints just those two.
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
    drawn.clear();
    w.PageControl2->SetActivePage(w.SinglePictureSheet);
    w.CameraPictureChanged(HeaderFor(1, 0));
    // On the single-picture page, a reply repaints no 2 x 2 cell.
    EXPECT_TRUE(drawn.empty());
}

TEST_F(PictureTest, SelectingACameraLeavesTheRecordingsPageSilently)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    int changes = 0;
    w.PageControl2->OnChange = [&](QObject*) { ++changes; };
    w.PageControl2->SetActivePage(w.RecordingsSheet);
    w.SelectCamera(2);
    EXPECT_EQ(w.PageControl2->ActivePage(), w.SinglePictureSheet);
    // Setting the page from code and selecting a camera both switch pages without calling the
    // change handler.
    EXPECT_EQ(changes, 0);
}

TEST_F(PictureTest, AClickWithShiftHeldDoesNotSwitchCameras)
{
    Torvmain& w = connected({Cam("A", true, 255), Cam("B", true, 255)});
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Keys go where the focus is, as the window system sends them.
    const auto focused = [&]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : &w; };
    QTest::keyPress(focused(), Qt::Key_Shift, Qt::ShiftModifier);
    // The shift state is taken from the key event and kept for the click that follows.
    EXPECT_EQ(w.LastShiftState(), gui::ssShift);
    const int columns = w.DrawGrid11->ColCount();
    const gui::TRect second = w.DrawGrid11->CellRect(1 % columns, 1 / columns);
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(second.Left + 9, second.Top + 9));
    EXPECT_EQ(w.CurrentCamera(), 1);
    // A shifted click neither changes the current camera nor records a previous one.
    EXPECT_EQ(w.PreviousCamera(), 1);
    QTest::keyRelease(focused(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(w.LastShiftState(), 0u);
    // Once shift is released, the same click switches to camera 2.
    QTest::mouseClick(w.DrawGrid11->viewport(), Qt::LeftButton, {}, QPoint(second.Left + 9, second.Top + 9));
    EXPECT_EQ(w.CurrentCamera(), 2);
}

TEST_F(PictureTest, TheResizeTimerKeepsTheThumbnailPanelAtLeastThirtyWide)
{
    Torvmain& w = start();
    // The panel is squeezed to 10 wide. The window is then resized so the resize timer starts and
    // corrects it.
    w.Docking().SetExtent(w.pagecontrol1, 10);
    w.resize(w.width() + 10, w.height());
    EXPECT_TRUE(w.resizetimer.Enabled());
    ASSERT_TRUE(orvtest::waitUntil([&] { return !w.resizetimer.Enabled(); }, 10000));
    EXPECT_EQ(w.Docking().Extent(w.pagecontrol1), 30);
}

// The 2 x 2 cells are sized from the grid, which fills its page below the
// rotation bar: at 640 x 480 and at 780 x 580 the lower cells, name strips
// included, lie inside the page as it shows.
TEST_F(PictureTest, TheLowerTwoByTwoCellsLieInsideTheVisiblePage)
{
    Torvmain& w = start();
    // The page is chosen by index, as a user's click would choose it, not through SetActivePage.
    w.PageControl2->setCurrentIndex(w.PageControl2->indexOf(w.QuadSheet)); // as the user picks it
    for (const QSize size : {QSize(640, 480), QSize(780, 580)}) {
        const std::string at = std::to_string(size.width()) + " x " + std::to_string(size.height());
        w.resize(size);
        ASSERT_TRUE(orvtest::waitUntil([&] { return !w.resizetimer.Enabled(); }, 10000)) << at;
        QApplication::processEvents();
        const QRect page(w.QuadSheet->mapTo(&w, QPoint(0, 0)), w.QuadSheet->size());
        EXPECT_TRUE(w.rect().contains(page)) << at;
        const QWidget* client = w.DrawGrid13->viewport();
        const QRect grid(client->mapTo(&w, QPoint(0, 0)), client->size());
        EXPECT_TRUE(page.contains(grid)) << at;
        // The 2 x 2 rows are half the grid's height less 5.
        EXPECT_EQ(w.DrawGrid13->DefaultRowHeight(), w.DrawGrid13->height() / 2 - 5) << at;
        for (int col = 0; col < 2; ++col) {
            const gui::TRect cell = w.DrawGrid13->CellRect(col, 1);
            ASSERT_FALSE(cell.IsEmpty()) << at << ", column " << col;
            const QRect shown(client->mapTo(&w, QPoint(cell.Left, cell.Top)), QSize(cell.Width(), cell.Height()));
            // The name strip is 12 high: it starts 6 in from the left and 16 above the bottom, and
            // is 22 narrower than the cell.
            const QRect name(shown.left() + 6, shown.bottom() + 1 - 16, shown.width() - 22, 12);
            EXPECT_TRUE(grid.contains(shown)) << at << ", column " << col;
            EXPECT_TRUE(grid.contains(name)) << at << ", column " << col;
        }
    }
}
