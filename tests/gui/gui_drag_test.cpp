// Dragging from one control to another inside the application, offscreen:
// the drag starts past the threshold, the target under the pointer decides,
// and the drop lands at the target's own coordinates.
#include "gui/drag.h"
#include "gui/draw_grid.h"
#include "gui/form.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace orv::gui;

namespace {
// Token derives from TDragObject so the target can test with dynamic_cast what kind of object
// arrived and read the value it carries (42).
struct Token : TDragObject {
    int value = 0;
};

// Two grids on one form: from covers x 0..100 and to covers x 150..250. starts counts OnStartDrag
// calls, and ends records each OnEndDrag's dropped flag in order.
struct DragFixture : ::testing::Test {
    TForm form;
    TDrawGrid* from = new TDrawGrid(&form);
    TDrawGrid* to = new TDrawGrid(&form);
    int starts = 0;
    std::vector<bool> ends;
    void SetUp() override
    {
        from->setGeometry(0, 0, 100, 100);
        to->setGeometry(150, 0, 100, 100);
        form.resize(260, 110);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // BeginDrag(false) only arms the drag. OnStartDrag runs once the pointer has moved far
        // enough, as AClickThatBarelyMovesStartsNoDrag checks.
        from->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int, int) { from->BeginDrag(false); };
        // The drag object is handed out through the unique_ptr reference. The target later
        // receives it as TDragObject*, with Source set to from.
        from->OnStartDrag = [this](QObject* sender, std::unique_ptr<TDragObject>& object) {
            EXPECT_EQ(sender, from);
            ++starts;
            auto token = std::make_unique<Token>();
            token->value = 42;
            object = std::move(token);
        };
        from->OnEndDrag = [this](QObject*, bool dropped) { ends.push_back(dropped); };
    }
    void dragTo(QPoint target)
    {
        // All points are in from's viewport. The move from (10, 10) to (20, 12) goes 10 pixels
        // across, which is enough to start the drag; (12, 11) in the click test is not. The move
        // to target lets the control under the pointer be asked before the release.
        QTest::mousePress(from->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(from->viewport(), QPoint(20, 12));
        QTest::mouseMove(from->viewport(), target);
        QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, target);
    }
};
} // namespace

TEST_F(DragFixture, ADropLandsInTheTargetsCoordinatesWithTheDragObject)
{
    int dropValue = 0;
    QPoint dropAt;
    to->OnDragOver = [](QObject*, TDragObject* source, int, int, bool& accept) {
        // Only Tokens are accepted, so a wrong kind of object would get no drop.
        accept = dynamic_cast<Token*>(source) != nullptr;
    };
    to->OnDragDrop = [&](QObject* sender, TDragObject* source, int x, int y) {
        EXPECT_EQ(sender, to);
        EXPECT_EQ(source->Source, from);
        dropValue = static_cast<Token*>(source)->value;
        dropAt = QPoint(x, y);
    };
    // (160, 30) in from's viewport is (10, 30) in to's.
    dragTo(QPoint(160, 30));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(dropValue, 42);
    EXPECT_EQ(dropAt, QPoint(10, 30));
    // Exactly one end event, and it reports the drop as made.
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    // After the release the controller holds no drag.
    EXPECT_FALSE(DragController::Instance().Dragging());
}

TEST_F(DragFixture, ARefusingTargetGetsNoDrop)
{
    int drops = 0;
    to->OnDragOver = [](QObject*, TDragObject*, int, int, bool& accept) { accept = false; };
    to->OnDragDrop = [&](QObject*, TDragObject*, int, int) { ++drops; };
    dragTo(QPoint(160, 30));
    EXPECT_EQ(drops, 0);
    // A refused drag still ends once, reporting false.
    EXPECT_EQ(ends, (std::vector<bool>{false}));
}

TEST_F(DragFixture, AClickThatBarelyMovesStartsNoDrag)
{
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(from->viewport(), QPoint(12, 11));
    QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, QPoint(12, 11));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(ends.empty());
    // Arming by BeginDrag does not outlast the click.
    EXPECT_FALSE(DragController::Instance().Armed());
}
