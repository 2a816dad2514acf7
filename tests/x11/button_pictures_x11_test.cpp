// The main window's button pictures on a bare X server with openbox and no
// desktop session, whose platform names an icon theme of its own: every
// button with a name in the table gets the themed picture, as offscreen.
#include "app/main/button_images.h"
#include "gui/toolbar.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace orv;

TEST(ButtonPicturesX11, EveryNamedPictureIsThemedInABareXSession)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    gui::TImageList images(24, 24);
    AddButtonImages(images);
    ASSERT_EQ(images.Count(), ButtonImage::Count);
    for (int i = 0; i < ButtonImage::Count; ++i) {
        const char* name = ButtonImageThemeName(i);
        const QIcon icon = images.Icon(i);
        EXPECT_EQ(icon.name().toStdString(), name ? name : "") << i;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << i;
    }
}
