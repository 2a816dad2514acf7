// The main window's tool bars at the default 640 x 480 and wider: every
// caption whole and apart from the others (buttons that do not fit wrap to a
// further row), and the button pictures from the program's icon theme.
#include "app/main/button_images.h"
#include "gui/theme_icon.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QToolButton>

using namespace orv;
using orvtest::MainWindowTest;

namespace {

struct Caption {
    const QToolButton* button;
    QRect rect; // where its text stands, in the window's coordinates
};

// The caption of every visible button of a bar that shows text (a button
// without a picture shows its text whatever its style): a tool button draws
// its text centred across its width, on the bottom row of its contents when
// the picture stands above it.
std::vector<Caption> CaptionsOf(const QWidget* bar, const QWidget* window)
{
    std::vector<Caption> captions;
    for (const QToolButton* b : bar->findChildren<QToolButton*>()) {
        const bool showsText = b->toolButtonStyle() != Qt::ToolButtonIconOnly || b->icon().isNull();
        if (!b->isVisibleTo(window) || b->text().isEmpty() || !showsText)
            continue;
        const QFontMetrics fm = b->fontMetrics();
        const int width = fm.horizontalAdvance(b->text());
        const int top = b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? b->height() - fm.height() - 3
                                                                               : (b->height() - fm.height()) / 2;
        const QPoint at = b->mapTo(window, QPoint((b->width() - width) / 2, top));
        captions.push_back({b, QRect(at, QSize(width, fm.height()))});
    }
    return captions;
}

std::string Named(const QToolButton* b) { return b->text().toStdString(); }

} // namespace

TEST_F(MainWindowTest, EveryToolBarCaptionStandsWholeAndApartFrom640Wide)
{
    Torvmain& w = start(false);
    w.show();
    for (int width : {640, 700, 800, 1024, 1600}) {
        w.resize(width, 480);
        QApplication::processEvents();
        const QRect window = w.rect();
        const QWidget* zoomBar = w.SpeedButton33->parentWidget();
        std::vector<Caption> captions = CaptionsOf(w.ToolBar1, &w);
        const std::vector<Caption> zoom = CaptionsOf(zoomBar, &w);
        captions.insert(captions.end(), zoom.begin(), zoom.end());
        ASSERT_EQ(captions.size(), 12u + 5u) << width;

        for (const Caption& c : captions) {
            // Whole: the button is as wide as its caption needs (a narrower
            // one elides it), and the caption lies inside its button, its
            // bar and the window.
            EXPECT_GE(c.button->width(), c.button->sizeHint().width()) << Named(c.button) << " at " << width;
            const QRect button(c.button->mapTo(&w, QPoint(0, 0)), c.button->size());
            const QWidget* bar = c.button->parentWidget();
            const QRect barRect(bar->mapTo(&w, QPoint(0, 0)), bar->size());
            EXPECT_TRUE(button.contains(c.rect)) << Named(c.button) << " at " << width;
            EXPECT_TRUE(barRect.contains(button)) << Named(c.button) << " at " << width;
            EXPECT_TRUE(window.contains(c.rect)) << Named(c.button) << " at " << width;
        }
        for (size_t i = 0; i < captions.size(); ++i)
            for (size_t j = i + 1; j < captions.size(); ++j)
                EXPECT_FALSE(captions[i].rect.intersects(captions[j].rect))
                    << Named(captions[i].button) << " and " << Named(captions[j].button) << " at " << width;
    }
    // At 640 the host bar needs a second row; wide enough, one row holds it.
    w.resize(640, 480);
    QApplication::processEvents();
    EXPECT_GT(w.ToolBar1->height(), w.ToolButton4->height() * 3 / 2);
    w.resize(1600, 480);
    QApplication::processEvents();
    EXPECT_LT(w.ToolBar1->height(), w.ToolButton4->height() * 3 / 2);
}

TEST_F(MainWindowTest, ButtonPicturesComeFromTheIconThemeWhereANameFits)
{
    Torvmain& w = start(false);
    ASSERT_EQ(w.ImageList1.Count(), ButtonImage::Count);
    struct {
        int index;
        const char* name; // nullptr: a drawn picture
    } cases[] = {
        {ButtonImage::Connect, "network-connect"},
        {ButtonImage::Connected, "network-disconnect"},
        {ButtonImage::Configure, "configure"},
        {ButtonImage::StartAll, "media-playback-start"},
        {ButtonImage::StopAll, "media-playback-stop"},
        {ButtonImage::AlarmsOn, "notifications"},
        {ButtonImage::AlarmsOff, "notifications-disabled"},
        {ButtonImage::TimerOn, "chronometer"},
        {ButtonImage::TimerOff, "clock"},
        {ButtonImage::PatrolOn, nullptr},
        {ButtonImage::PatrolOff, nullptr},
    };
    for (const auto& k : cases) {
        const QIcon icon = w.ImageList1.Icon(k.index);
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << k.index;
        EXPECT_EQ(icon.name().toStdString(), k.name ? k.name : "") << k.index;
        EXPECT_STREQ(ButtonImageThemeName(k.index), k.name) << k.index;
    }
    // The two states of a button look different.
    const auto image = [&](int index) { return w.ImageList1.Icon(index).pixmap(24, 24).toImage(); };
    EXPECT_NE(image(ButtonImage::PatrolOn), image(ButtonImage::PatrolOff));
    EXPECT_NE(image(ButtonImage::Connect), image(ButtonImage::Connected));
    // The buttons show their pictures.
    EXPECT_EQ(w.ToolButton4->icon().name().toStdString(), "network-connect");
}

// Whatever theme the platform names (a bare X server names "hicolor", which
// holds none of these names), every button with a name in the table gets
// the themed picture, from the program's theme.
TEST(ButtonPictures, EveryNamedPictureIsThemedUnderAPlatformThemeWithoutTheNames)
{
    QIcon::setThemeName("hicolor");
    QIcon::setFallbackThemeName("hicolor");
    gui::TImageList images(24, 24);
    AddButtonImages(images);
    ASSERT_EQ(images.Count(), ButtonImage::Count);
    int named = 0;
    for (int i = 0; i < ButtonImage::Count; ++i) {
        const char* name = ButtonImageThemeName(i);
        if (!name)
            continue;
        ++named;
        const QIcon icon = images.Icon(i);
        EXPECT_EQ(icon.name().toStdString(), name) << i;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << i;
    }
    EXPECT_EQ(named, 22);
    EXPECT_EQ(QIcon::themeName().toStdString(), gui::kProgramIconTheme);
}
