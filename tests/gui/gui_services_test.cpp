// The injected services: message boxes and the clock answer from the test,
// and are restored afterwards; the screen cursor is set, not stacked.
#include "gui/cursor.h"
#include "gui/services.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace orv::gui;

TEST(GuiServices, ScopedReplacementsAnswerAndAreRestored)
{
    const auto before = Services().now;
    std::vector<MessageRequest> shown;
    {
        ScopedServices fake({.messageBox = [&](const MessageRequest& r) {
                                 shown.push_back(r);
                                 return static_cast<int>(mrNo);
                             },
                             .now = [] { return 38000.5; }});
        ShowMessage("hello");
        EXPECT_EQ(MessageDlg("sure?", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrNo);
        EXPECT_EQ(Now(), 38000.5);
        EXPECT_TRUE(static_cast<bool>(Services().colorDepth)); // untouched services stay
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "hello");
    EXPECT_EQ(shown[0].buttons, static_cast<unsigned>(mbOK));
    EXPECT_EQ(shown[1].type, TMsgDlgType::mtConfirmation);
    EXPECT_NE(Now(), 38000.5);
    EXPECT_GT(Now(), 40000.0); // a real day count: after 2009
}

TEST(GuiCursor, TheScreenCursorIsSetNotStacked)
{
    SetScreenCursor(TCursor::crHourGlass);
    SetScreenCursor(TCursor::crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ScreenCursor(), TCursor::crHourGlass);
    SetScreenCursor(TCursor::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}
