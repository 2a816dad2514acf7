// Pictures decoded at the size they are shown look as they did when every
// picture was decoded at full size and scaled down on drawing: the thumbnail
// cells, the 2 x 2 cells and the single picture, compared pixel by pixel
// with a full-size decode of the same JPEG drawn the same way, for a table of
// window sizes, zoom modes and thumbnail sizes. Polling is stopped before
// each comparison, so a switch that left a blurred (too small) decode on
// screen would stay there and be seen.
#include "app/picture_geometry.h"
#include "main_window_fixture.h"
#include "platform/jpeg/jpeg_codec.h"

#include <QCoreApplication>
#include <cmath>
#include <map>

using namespace orv;
using orvtest::MainWindowTest;

namespace {

constexpr QSize kPictureSize(640, 480);

// A camera-like scene: soft gradients under a ripple of 30 to 34 pixels a
// period.
QImage Scene(int camera)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    const double period = 30 + 2 * (camera % 3);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double ripple = 50 * std::sin((x + 2 * y) * 6.2832 / period);
            const int r = std::clamp(int(40 + x * 0.25 + ripple + camera * 20), 0, 255);
            const int g = std::clamp(int(60 + y * 0.3 - ripple / 2), 0, 255);
            const int b = std::clamp(int(200 - x * 0.2 + ripple / 3 - camera * 10), 0, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

struct Difference {
    int largest = 0;      // the largest difference of one channel of one pixel
    double average = 0;   // over every channel of every pixel
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size() || a.isNull())
        return {255, 255};
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int64_t sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            for (int channel : {std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                std::abs(qBlue(p[col]) - qBlue(q[col]))}) {
                d.largest = std::max(d.largest, channel);
                sum += channel;
            }
        }
    }
    d.average = double(sum) / (3.0 * x.width() * x.height());
    return d;
}

// How far a scaled decode may stray from a full-size decode scaled on drawing.
constexpr int kLargest = 32;
constexpr double kAverage = 5.0;

} // namespace

class PictureScaleTest : public MainWindowTest {
protected:
    // Four cameras, each sending its scene (the same JPEG at every poll);
    // once each has shown one, polling stops.
    Torvmain& connectedAndStill()
    {
        std::map<int, std::string> jpegs;
        for (int camera = 1; camera <= 4; ++camera)
            EXPECT_TRUE(EncodeJpeg(Scene(camera), 80, jpegs[camera]));
        std::vector<orvfake::FakeCamera> cameras;
        for (const char* name : {"A", "B", "C", "D"}) {
            orvfake::FakeCamera c = orvfake::NamedCamera(name);
            c.running = true;
            c.monitorMode = 255;
            cameras.push_back(c);
        }
        host.setCameras(cameras);
        host.setJpegSource([jpegs](const orvfake::FrameInfo& f) {
            const auto it = jpegs.find(f.camera);
            return it == jpegs.end() ? std::string() : it->second;
        });
        useHost(false, 20);
        Torvmain& w = start();
        connect();
        EXPECT_TRUE(orvtest::waitUntil(
            [&] {
                for (int n = 1; n <= 4; ++n)
                    if (w.Manager()->GetCamera(n)->Picture().empty())
                        return false;
                return true;
            },
            10000));
        w.Manager()->DeactivateAll();
        EXPECT_TRUE(waitForPollsToLand());
        return w;
    }

    // The old way: the whole JPEG decoded at full size (24-bit).
    QImage FullDecode(int camera)
    {
        const std::vector<uint8_t>& jpeg = window->Manager()->GetCamera(camera)->Picture();
        return DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    }

    // A full-size decode drawn into a place as the cells and the picture draw.
    static QImage Drawn(const QImage& picture, QSize canvas, gui::TRect place)
    {
        gui::TBitmap b(canvas.width(), canvas.height());
        b.Canvas().Brush.Color = gui::clBtnFace;
        b.Canvas().FillRect(gui::Rect(0, 0, canvas.width(), canvas.height()));
        b.Canvas().StretchDraw(place, picture);
        return b.Image().copy(place.ToQRect());
    }

    // The picture area of each camera cell of a grid on screen against the
    // full-size decode drawn there.
    void ExpectCellsLikeFullDecodes(gui::TDrawGrid* grid, const std::function<int32_t(int col, int row)>& cameraAt,
                                    const std::string& what)
    {
        grid->Repaint();
        QCoreApplication::processEvents();
        const QImage shot = grid->viewport()->grab().toImage();
        int compared = 0;
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int col = 0; col < grid->ColCount(); ++col) {
                const gui::TRect cell = grid->CellRect(col, row);
                const int32_t camera = cameraAt(col, row);
                if (cell.IsEmpty() || camera < 1)
                    continue;
                const int w = cell.Width(), h = cell.Height();
                const gui::TRect place = gui::Rect(6, 6, w - 6, h - 22);
                // the part of the picture on screen (a cell may be wider than the grid)
                const QRect seen = place.ToQRect().translated(cell.Left, cell.Top) & shot.rect();
                if (seen.width() < 8 || seen.height() < 8)
                    continue;
                const QImage expected = Drawn(FullDecode(camera), {w, h}, place)
                                            .copy(seen.translated(-cell.Left - place.Left, -cell.Top - place.Top));
                const QImage actual = shot.copy(seen);
                const Difference d = Compare(actual, expected);
                EXPECT_LE(d.largest, kLargest) << what << ": camera " << camera << " in a " << w << " x " << h << " cell";
                EXPECT_LE(d.average, kAverage) << what << ": camera " << camera << " in a " << w << " x " << h << " cell";
                ++compared;
            }
        }
        EXPECT_GT(compared, 0) << what;
    }

    void ExpectThumbnailsLikeFullDecodes(const std::string& what)
    {
        Torvmain& w = *window;
        const int columns = std::max(1, w.DrawGrid11->ColCount());
        ExpectCellsLikeFullDecodes(
            w.DrawGrid11, [&](int col, int row) { return w.Manager()->GetCameraNumber(row * columns + col); }, what);
    }

    void ExpectSinglePictureLikeFullDecode(int camera, const std::string& what)
    {
        Torvmain& w = *window;
        const QImage shown = w.Image1->Picture().Image();
        ASSERT_FALSE(shown.isNull()) << what;
        EXPECT_EQ(w.SizeLabel->Caption(), "Size 640 x 480 ") << what;
        const std::optional<QSize> size = shown.size();
        // drawn from a decode at least as large as its place (or the whole picture)
        ASSERT_NE(w.CurrentPictureObject(), nullptr);
        const QImage& decoded = w.CurrentPictureObject()->Shown();
        EXPECT_GE(decoded.width(), std::min(size->width(), kPictureSize.width())) << what;
        EXPECT_GE(decoded.height(), std::min(size->height(), kPictureSize.height())) << what;
        const QImage expected = Drawn(FullDecode(camera), *size, gui::Rect(0, 0, size->width() - 1, size->height() - 1));
        const Difference d = Compare(shown.copy(0, 0, size->width() - 1, size->height() - 1), expected);
        EXPECT_LE(d.largest, kLargest) << what << " at " << size->width() << " x " << size->height();
        EXPECT_LE(d.average, kAverage) << what << " at " << size->width() << " x " << size->height();
    }
};

TEST_F(PictureScaleTest, CellsAndTheSinglePictureLookLikeFullSizeDecodes)
{
    Torvmain& w = connectedAndStill();
    struct Case {
        QSize window;
        int zoom;       // of the single picture
        QSize cell;     // thumbnail cell
    } cases[] = {
        {{900, 600}, kZoomFit, {160, 120}},   {{900, 600}, 1, {100, 80}},       {{1200, 900}, kZoomActual, {350, 290}},
        {{900, 600}, 2, {100, 80}},           {{1000, 700}, 3, {220, 180}},    {{1200, 900}, kZoomStretch, {160, 120}},
        {{800, 560}, 5, {120, 100}},          {{900, 600}, 7, {120, 100}},       {{1100, 800}, kZoomFit, {350, 290}},
    };
    w.SelectCamera(2);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.window.width()) + " x " + std::to_string(c.window.height())
                                + ", zoom " + std::to_string(c.zoom) + ", cells " + std::to_string(c.cell.width())
                                + " x " + std::to_string(c.cell.height());
        w.resize(c.window);
        w.DrawGrid11->SetDefaultColWidth(c.cell.width());
        w.DrawGrid11->SetDefaultRowHeight(c.cell.height());
        QCoreApplication::processEvents();
        w.resizetimerTimer();
        w.SetZoom(c.zoom);
        ExpectThumbnailsLikeFullDecodes(what);
        ExpectSinglePictureLikeFullDecode(2, what);

        w.PageControl2->SetActivePage(w.QuadSheet);
        w.resizetimerTimer();
        w.SetQuadCameras({1, 2, 3, 4});
        ExpectCellsLikeFullDecodes(
            w.DrawGrid13, [&](int col, int row) { return w.QuadCameras()[size_t(row * 2 + col)]; }, what + ", 2 x 2");
        w.PageControl2->SetActivePage(w.SinglePictureSheet);
        w.resizetimerTimer();
    }
}

// From small to large places and back, and from one camera to another: the
// picture drawn right after each switch is the right one at the right
// sharpness, without a new picture from the host.
TEST_F(PictureScaleTest, SwitchingShowsTheRightPictureAtOnce)
{
    Torvmain& w = connectedAndStill();
    w.DrawGrid11->SetDefaultColWidth(100);
    w.DrawGrid11->SetDefaultRowHeight(80);
    w.resizetimerTimer();
    w.SetZoom(1);
    w.SelectCamera(1);
    ExpectThumbnailsLikeFullDecodes("small cells");
    ExpectSinglePictureLikeFullDecode(1, "a quarter of camera 1");

    // the thumbnail size grows: the cells are redrawn sharp at once
    w.DrawGrid11->SetDefaultColWidth(350);
    w.DrawGrid11->SetDefaultRowHeight(290);
    w.resizetimerTimer();
    ExpectThumbnailsLikeFullDecodes("large cells");

    // another camera, then the actual size, then back to a small zoom
    w.SelectCamera(3);
    ExpectSinglePictureLikeFullDecode(3, "a quarter of camera 3");
    w.SetZoom(kZoomActual);
    ExpectSinglePictureLikeFullDecode(3, "camera 3 at full size");
    w.SetZoom(2);
    ExpectSinglePictureLikeFullDecode(3, "half of camera 3");
    w.SelectCamera(4);
    ExpectSinglePictureLikeFullDecode(4, "half of camera 4");

    // the 2 x 2 page after the single picture, and the single picture again
    w.PageControl2->SetActivePage(w.QuadSheet);
    w.resizetimerTimer();
    w.SetQuadCameras({4, 3, 2, 1});
    ExpectCellsLikeFullDecodes(
        w.DrawGrid13, [&](int col, int row) { return w.QuadCameras()[size_t(row * 2 + col)]; }, "2 x 2");
    w.PageControl2->SetActivePage(w.SinglePictureSheet);
    w.resizetimerTimer();
    w.SetZoom(kZoomActual);
    ExpectSinglePictureLikeFullDecode(4, "camera 4 at full size again");

    // printing and copying still get the picture at its own size
    ASSERT_NE(w.CurrentPictureObject(), nullptr);
    EXPECT_EQ(w.CurrentPictureObject()->Bitmap().size(), kPictureSize);
}
