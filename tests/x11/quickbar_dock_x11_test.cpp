// The camera bar docked under openbox: it grows in whole buttons only while
// it floats, so docked at the top or the left its frame is its whole dock
// rectangle, not that length rounded down to whole steps.
#include "app/dialogs/quickbar.h"
#include "gallery.h"
#include "gui/form.h"
#include "support/test_support.h"
#include "x11_peek.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orv;
using orvtest::RectText;
using orvtest::waitUntil;

TEST(CameraBarDockX11, DockedTopAndLeftItsFrameIsItsWholeDockRectangle)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    orvtest::X11Peek peek;
    const std::string free = "0,0," + std::to_string(screen.width()) + "," + std::to_string(screen.height());
    ASSERT_TRUE(waitUntil([&] { return peek.WorkArea() == free; }, 10000)) << peek.WorkArea();
    orvgallery::GalleryBarHost host;
    QPointer<Tquickbar> bar = gui::CreateForm<Tquickbar>(host); // the bar's own steps: 92 x 72 above 124 x 104
    bar->Settings().SetSlideEffect(false);
    const auto id = static_cast<uint32_t>(bar->winId());
    ASSERT_TRUE(waitUntil([&] { return bar->windowHandle()->isExposed(); }, 10000));
    const struct {
        media::TAppBarEdge edge;
        QRect dock;
    } cases[] = {
        {media::abeTop, QRect(0, 0, screen.width(), 80)},
        {media::abeLeft, QRect(0, 0, 100, screen.height())},
    };
    for (const auto& c : cases) {
        bar->SetEdge(c.edge);
        const std::string dock = RectText(c.dock);
        EXPECT_TRUE(
            waitUntil([&] { return peek.FrameRect(id) == dock && peek.MapState(id).find("viewable") == 0; }, 10000))
            << "edge " << int(c.edge) << ": " << peek.FrameRect(id) << " for " << dock << ", " << peek.MapState(id);
    }
    bar->SetEdge(media::abeFloat);
    delete bar.data();
    EXPECT_TRUE(waitUntil([&] { return peek.WorkArea() == free; }, 10000)) << peek.WorkArea();
}
