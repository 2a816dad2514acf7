// The thumbnail-size picker: each of its six buttons shows the picture at
// its preview size and returns its own size, the cell size of the grid.
#include "app/dialogs/selthumbsize.h"
#include "gui/services.h"

#include <QImage>
#include <memory>
#include <gtest/gtest.h>

using namespace orv;

TEST(SelectThumbnailSize, EachButtonShowsItsPreviewAndReturnsItsOwnSize)
{
    // Each row pairs a button's preview size with the size it returns. The returned size is the
    // preview plus 12 across and 26 down, so 320 x 240 gives 332 x 266 and 48 x 36 gives 60 x 62.
    const struct {
        QSize preview;
        QSize returned;
    } table[] = {
        {{320, 240}, {332, 266}}, {{240, 180}, {252, 206}}, {{160, 120}, {172, 146}},
        {{100, 75}, {112, 101}},  {{80, 60}, {92, 86}},     {{48, 36}, {60, 62}},
    };
    std::unique_ptr<Tselthumbsize> picker(gui::CreateForm<Tselthumbsize>());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(i);
        // The modal runner is swapped for this pass only: Execute clicks button i and hands back
        // the result that click set.
        gui::ScopedServices clicks({.runModal = [i](gui::TForm& form) {
            auto& dialog = dynamic_cast<Tselthumbsize&>(form);
            dialog.SizeButtons[i]->Click();
            return dialog.ModalResult();
        }});
        int width = 0, height = 0;
        ASSERT_TRUE(picker->Execute(picture, "Gate", width, height));
        EXPECT_EQ(QSize(width, height), table[i].returned);
        EXPECT_EQ(picker->SizeButtons[i]->size(), table[i].returned);
        EXPECT_EQ(picker->SizeButtons[i]->iconSize(), table[i].preview);
        EXPECT_EQ(picker->SizeButtons[i]->Caption(), std::string(21, ' '));
    }
    // A cancelled picker returns false and leaves the output sizes as they were, so -1 stays.
    gui::ScopedServices cancel({.runModal = [](gui::TForm&) { return int(gui::mrCancel); }});
    int width = -1, height = -1;
    EXPECT_FALSE(picker->Execute(picture, "Gate", width, height));
    EXPECT_EQ(width, -1);
}
