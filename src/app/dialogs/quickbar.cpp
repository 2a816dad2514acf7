/*
 * Implements the docking camera bar. BuildForm lays out the menu image, the toolbar and both popup
 * menus and hooks the form events; FormCreate then creates the window and drop target and sets the
 * docking sizes. Every request to the main window goes through callHost, which counts the calls in
 * progress. A Release that arrives during such a call only hides the bar, and the bar is deleted
 * once the count is back to zero. The menu image's mouse events come through eventFilter, and the
 * toolbar accepts camera thumbnail drags.
 */
#include "app/dialogs/quickbar.h"

#include "app/thumbnail_drag.h"
#include "gui/canvas.h"
#include "gui/controls.h"
#include "gui/color.h"
#include "platform/files/path_text.h"
#include "platform/registry/registry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

using gui::TShiftState;

namespace {

// The menu button's picture: three bars on the button face.
QPixmap MenuPicture()
{
    // 16 x 16: three bars at y 4, 7 and 10, each 10 wide from x 3 and 2 high, with a 1 px gap
    // between them.
    QPixmap picture(16, 16);
    picture.fill(gui::ToQColor(gui::clBtnFace));
    QPainter p(&picture);
    for (int y : {4, 7, 10})
        p.fillRect(3, y, 10, 2, gui::ToQColor(gui::clBtnText));
    return picture;
}

} // namespace

bool TQuickBarToolBar::SinkDragOver(gui::TDragObject& object, QPoint)
{
    // Only camera thumbnails are accepted; any other drag object is refused over the toolbar.
    return dynamic_cast<tdraggedwebcam*>(&object) != nullptr;
}

void TQuickBarToolBar::SinkDragDrop(gui::TDragObject& object, QPoint)
{
    auto* camera = dynamic_cast<tdraggedwebcam*>(&object);
    if (!camera)
        return;
    // Counts every accepted drop, including cameras numbered 0 or below, which are not passed on.
    ++Drops;
    if (camera->Camera > 0)
        if (auto* bar = dynamic_cast<Tquickbar*>(window()))
            bar->AddCamera(camera->Camera);
}

Tquickbar::Tquickbar(QuickBarHost& host, std::unique_ptr<media::AppBarPlatformShell> shell)
    : media::TAppBar(nullptr, std::move(shell)), host_(host)
{
}

Tquickbar::~Tquickbar() = default;

void Tquickbar::BuildForm()
{
    setObjectName("quickbar");
    SetCaption("CamBar");
    setGeometry(kLeft, kTop, kWidth, kHeight);
    KeyPreview = true;

    imgmenu = gui::Named(new QLabel(this), "imgmenu");
    imgmenu->setGeometry(0, 0, 16, 16);
    imgmenu->setScaledContents(true); // stretched
    imgmenu->setPixmap(MenuPicture());
    imgmenu->setAttribute(Qt::WA_NoMousePropagation);
    // A QLabel has no click handler, so its mouse events are taken in eventFilter below.
    imgmenu->installEventFilter(this);

    tbrQuickBar = gui::Named(new TQuickBarToolBar(this), "tbrQuickBar");
    tbrQuickBar->SetButtonSize(92, 72);
    tbrQuickBar->SetImages(&ImageList1);
    tbrQuickBar->setAttribute(Qt::WA_NoMousePropagation); // a control of its own: presses do not move the bar

    popMenu.Add("Remove All", [this](QObject*) {
        // Deleting each tool button removes it from the toolbar at once.
        for (auto* b : tbrQuickBar->findChildren<gui::TToolButton*>())
            delete b;
    });
    popMenu.AddSeparator();
    popMenu.Add("Start Cams on Cambar");
    popMenu.Add("Stop Cams on Cambar");
    popMenu.AddSeparator();
    // Host requests run through callHost, so a Release triggered during them is deferred.
    popMenu.Add("Start All Cameras", [this](QObject*) { callHost([this] { host_.QuickBarStartAll(); }); });
    popMenu.Add("Stop All Cameras", [this](QObject*) { callHost([this] { host_.QuickBarStopAll(); }); });
    popMenu.AddSeparator();
    popMenu.Add("Restore Orvalen", [this](QObject*) { callHost([this] { host_.QuickBarRestore(); }); });
    popMenu.Add("&Close Cambar", [this](QObject*) { close(); });
    popMenu.AddSeparator();
    popMenu.Add("Exit", [this](QObject*) { callHost([this] { host_.QuickBarExit(); }); });

    // The menu's items are the form's actions too, so that they can be
    // found by caption as the main window's are.
    std::vector<QAction*> items;
    popMenu.Items().CollectActions(items);
    for (QAction* item : items)
        addAction(item);

    for (const char* caption : {"Remove from Cambar", "Start Camera", "Stop Camera", "Edit Camera", "Copy Picture",
                                "Open Camera's Homepage"})
        butpopup.Add(caption);

    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnResize = [this](QObject* s) { FormResize(s); };
    OnClose = [this](QObject* s, gui::TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyUp = [this](QObject* s, int& k, TShiftState sh) { FormKeyUp(s, k, sh); };
}

void Tquickbar::FormCreate(QObject*)
{
    // 1. The window and its drop target.
    CreateHandle();
    // The bar is the drop target's host: entries arrive at DropTargetEntered, OverDropArea and
    // DroppedText.
    dropTarget_ = new media::TOleDragDrop(this, *this);
    // 2. The stored settings are not read back (LoadSettings does nothing).
    QCoreApplication::processEvents();
    LoadSettings();
    // 3. The bar grows in whole toolbar buttons.
    auto& s = Settings();
    s.SetTaskEntry(media::abtShow);
    s.SetMinWidth(124);
    s.SetMinHeight(104);
    s.SetVertDockSize(100);
    s.SetHorzDockSize(80);
    s.SetMinVertDockSize(100);
    s.SetMinHorzDockSize(80);
    // The steps of 92 and 72 match the toolbar's SetButtonSize(92, 72).
    s.SetHorzSizeInc(92);
    s.SetVertSizeInc(72);
    // 4.
    QCoreApplication::processEvents();
    s.SetAlwaysOnTop(true);
    UpdateBar();
    QCoreApplication::processEvents();
    show();
    raise();
}

void Tquickbar::FormResize(QObject*)
{
    // Guards a resize that comes before BuildForm has made the toolbar.
    if (!tbrQuickBar)
        return;
    const int w = width(), h = height();
    // On a left or right edge, the 18 px strip for the image and grip runs across the top;
    // otherwise it runs down the left side. For a 178 x 145 horizontal bar, the toolbar gets (18,
    // 0, 160, 145).
    if (media::IsVerticalEdge(Edge()))
        tbrQuickBar->setGeometry(0, 18, w, std::max(0, h - 18));
    else
        tbrQuickBar->setGeometry(18, 0, std::max(0, w - 18), h);
    imgmenu->move(0, 0);
}

void Tquickbar::paintEvent(QPaintEvent* e)
{
    media::TAppBar::paintEvent(e);
    // A floating bar (edge unknown) gets no grip.
    if (Edge() == media::abeUnknown)
        return;
    QPainter p(this);
    gui::TCanvas canvas(&p);
    // Cycling face, highlight and shadow every three lines draws ridges.
    static constexpr gui::TColor kLine[3] = {gui::clBtnFace, gui::clBtnHighlight, gui::clBtnShadow};
    // The grip: 16 lines beside the menu image, across the band.
    if (media::IsVerticalEdge(Edge())) {
        // The band runs from x 16 to the right edge and is 16 rows high; each line goes from x 18
        // to width - 1.
        const gui::TRect band = gui::Rect(16, 0, width(), 16);
        for (int i = 0; i < 16; ++i) {
            canvas.Pen.Color = kLine[i % 3];
            canvas.MoveTo(band.Left + 2, band.Top + i);
            canvas.LineTo(band.Right - 1, band.Top + i);
        }
    } else {
        // Here the lines are vertical: columns 0..15 from y 18 down to height - 1.
        const gui::TRect band = gui::Rect(0, 16, 16, height());
        for (int i = 0; i < 16; ++i) {
            canvas.Pen.Color = kLine[i % 3];
            canvas.MoveTo(band.Left + i, band.Top + 2);
            canvas.LineTo(band.Left + i, band.Bottom - 1);
        }
    }
}

QPoint Tquickbar::MenuPoint() const
{
    // Left edge: the menu opens to the right of the bar. Top: below it. Bottom: above it, by
    // kMenuItemHeight per item. Right edge or floating: at the bar's origin.
    QPoint p = mapToGlobal(QPoint(0, 0)); // the client origin
    switch (Edge()) {
    case media::abeLeft: p.rx() += width(); break;
    case media::abeTop: p.ry() += height(); break;
    case media::abeBottom: p.ry() -= kMenuItemHeight * const_cast<gui::TPopupMenu&>(popMenu).Items().Count(); break;
    default: break;
    }
    return p;
}

void Tquickbar::imgmenuClick()
{
    const QPoint p = MenuPoint();
    popMenu.Popup(p.x(), p.y());
}

void Tquickbar::imgmenuDblClick()
{
    callHost([this] { host_.QuickBarShowMain(); });
}

bool Tquickbar::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == imgmenu) {
        const auto mouse = [e] { return static_cast<QMouseEvent*>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // A press with the right button held pops the menu at once.
            if (mouse()->buttons() & Qt::RightButton)
                RunGuarded([this] { imgmenuClick(); });
            // Every press, release and double click on the image is consumed here, so the base
            // class never sees them.
            return true;
        case QEvent::MouseButtonRelease:
            // A left click acts on release only inside the image, so dragging off the image
            // abandons it.
            if (mouse()->button() == Qt::LeftButton && imgmenu->rect().contains(mouse()->position().toPoint()))
                RunGuarded([this] { imgmenuClick(); });
            return true;
        case QEvent::MouseButtonDblClick:
            RunGuarded([this] { imgmenuDblClick(); });
            return true;
        default: break;
        }
    }
    // All other events, and events of other widgets, go to the base class.
    return media::TAppBar::eventFilter(watched, e);
}

void Tquickbar::FormClose(QObject*, gui::TCloseAction& action)
{
    // Freed once the handler that closed it has returned, also when the main
    // window's notice fails (its password check): the main window forgets
    // the bar whatever that check says.
    action = gui::TCloseAction::caFree;
    deleteLater();
    // If the host answers by calling Release, the count from callHost keeps the bar alive until
    // this call returns.
    callHost([this] { host_.QuickBarClosed(); });
}

void Tquickbar::callHost(const std::function<void()>& call)
{
    // Counted before the call and uncounted in Leave's destructor, so the count also drops when
    // call throws.
    ++hostCalls_;
    struct Leave {
        Tquickbar& bar;
        ~Leave()
        {
            // Only the outermost call, the one that brings the count back to 0, acts on a pending
            // release.
            if (--bar.hostCalls_ == 0 && bar.releasePending_)
                bar.deleteLater(); // the menu or key dispatch that called still runs in the bar
        }
    } leave{*this};
    call();
}

void Tquickbar::Release()
{
    // Hidden first, so the bar disappears at once even when its deletion waits.
    hide();
    if (hostCalls_ > 0) {
        releasePending_ = true;
        return;
    }
    // The caller must not touch the bar after this.
    delete this;
}

void Tquickbar::FormKeyDown(QObject*, int&, TShiftState shift)
{
    // Both key down and key up pass the modifier state on to the host.
    callHost([this, shift] { host_.QuickBarShiftState(shift); });
}

void Tquickbar::FormKeyUp(QObject*, int&, TShiftState shift)
{
    callHost([this, shift] { host_.QuickBarShiftState(shift); });
}

bool Tquickbar::SaveSettings()
{
    try {
        TRegistry reg;
        if (reg.OpenKey(kQuickBarKey, false)) { // deleted with its subkeys, then made again empty
            // The key's folder is read while the key is open, then removed with everything below
            // it.
            const QString folder = PathToQString(reg.CurrentFolder());
            reg.CloseKey();
            QDir(folder).removeRecursively();
        }
        reg.OpenKey(kQuickBarKey, true);
        reg.CloseKey();
    } catch (const std::exception&) {
        // As the bar asks: a registry error here is ignored.
    }
    // Set after the emptying so the base SaveSettings writes to the current user's bar key.
    RootKey = RegistryRoot::CurrentUser;
    KeyName = kQuickBarKey;
    return media::TAppBar::SaveSettings();
}

void Tquickbar::DropTargetEntered()
{
    // Queued, so NcMouseMove runs only after the drop target's entry call has returned.
    QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { NcMouseMove(); }); }, Qt::QueuedConnection);
}

bool Tquickbar::OverDropArea(QPoint global) const
{
    // The screen point is mapped into the toolbar; only its rectangle counts, and before the
    // toolbar exists the answer is false.
    return tbrQuickBar && tbrQuickBar->rect().contains(tbrQuickBar->mapFromGlobal(global));
}

} // namespace orv
