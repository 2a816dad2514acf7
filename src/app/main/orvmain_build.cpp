// The main window's controls and their design-time properties, and the
// wiring of every event to its handler.
#include "app/main/orvmain.h"

#include "app/launcher/version_check_thread.h"
#include "app/main/button_images.h"
#include "inet/http/tnet_http.h"
#include "gui/flow_layout.h"
#include "platform/application.h"
#include "remote/messages/messages.h"


namespace orv {

using namespace gui;

namespace {
// A page's own docking layout.
TAlignLayout& DockingOf(QWidget* w)
{
    // A layout already installed on the widget is reused only when it is a TAlignLayout, so
    // several Add calls on one page in a row (as for CamerasSheet) all build up the same docking
    // layout.
    if (auto* existing = dynamic_cast<TAlignLayout*>(w->layout()))
        return *existing;
    // The layout is constructed with the widget as its argument, and the next call for this widget
    // relies on finding it again through w->layout().
    return *new TAlignLayout(w);
}
} // namespace

// Nothing is built here: the controls come from BuildForm.
Torvmain::Torvmain() = default;

Torvmain::~Torvmain()
{
    // The manager's callbacks and the camera bar point here: make sure none
    // can run any more.
    manager_.reset();
    // Deleting through data() leaves cambar_ itself untouched, and a null pointer makes the delete
    // do nothing.
    delete cambar_.data();
}

// The order matters: the button images go in before the tool bars that pick them by index, the
// tool bars and status panel are docked before the pages so the client area gets what is left, and
// both wiring steps come last because they dereference controls made by the build steps.
void Torvmain::BuildForm()
{
    setObjectName("orvmain");
    SetCaption("Orvalen Remote Control");
    resize(640, 480);
    SetAutoPlace(false); // the window's own placement (window_placement.h)
    // Key events reach the form, so FormKeyDown and FormKeyUp can track the modifier keys that
    // DrawGrid11MouseDown consults.
    KeyPreview = true;
    AddButtonImages(ImageList1);
    buildMenus();
    buildToolBars();
    buildPages();
    buildThumbnailMenus();
    wireEvents();
    wireCommands();
}

void Torvmain::buildToolBars()
{
    // The large bar with captions under its 64 x 46 buttons; the check-style buttons keep a down
    // state that handlers read, as enhancebtn's does.
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetImages(&ImageList1);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonSize(64, 46);
    // Named gives each button the object name used to find it, and the result is kept in the
    // member.
    ToolButton4 = Named(ToolBar1->AddButton("Connect", ButtonImage::Connect), "ToolButton4");
    configbtn = Named(ToolBar1->AddButton("Configure", ButtonImage::Configure), "configbtn");
    ToolBar1->AddSeparator();
    allmonbtn = Named(ToolBar1->AddButton("Monitoring OFF", ButtonImage::MonitoringOff, TToolButtonStyle::tbsCheck),
                      "allmonbtn");
    alarmbtn = Named(ToolBar1->AddButton("Alarms Off", ButtonImage::AlarmsOff, TToolButtonStyle::tbsCheck), "alarmbtn");
    ToolButton1 = Named(ToolBar1->AddButton("Timer Off", ButtonImage::TimerOff, TToolButtonStyle::tbsCheck),
                        "ToolButton1");
    ToolButton8 = Named(ToolBar1->AddButton("Start All", ButtonImage::StartAll), "ToolButton8");
    ToolButton9 = Named(ToolBar1->AddButton("Stop All", ButtonImage::StopAll), "ToolButton9");
    ToolBar1->AddSeparator();
    enhancebtn = Named(ToolBar1->AddButton("Enhance", ButtonImage::Enhance, TToolButtonStyle::tbsCheck), "enhancebtn");
    ToolButton22 = Named(ToolBar1->AddButton("Homepage", ButtonImage::Homepage), "ToolButton22");
    ToolButton25 = Named(ToolBar1->AddButton("Config Page", ButtonImage::ConfigPage), "ToolButton25");
    udbutton = Named(ToolBar1->AddButton("User", ButtonImage::UserControls, TToolButtonStyle::tbsCheck), "udbutton");
    ptzbtn = Named(ToolBar1->AddButton("PTZ", ButtonImage::PanTiltZoom, TToolButtonStyle::tbsCheck), "ptzbtn");
    // The camera bar and log off buttons are made but start hidden.
    Button2 = Named(ToolBar1->AddButton("Cambar", ButtonImage::CameraBar, TToolButtonStyle::tbsCheck), "Button2");
    Button2->setVisible(false);
    logoffbtn = Named(ToolBar1->AddButton("Log Off", ButtonImage::LogOff), "logoffbtn");
    logoffbtn->setVisible(false);
    // Added before ToolBar2, which also docks to the top.
    Docking().Add(ToolBar1, TAlign::alTop);

    // The small 30 x 30 bar of per-camera commands; it is not set to show captions.
    ToolBar2 = new TToolBar(this);
    ToolBar2->SetImages(&ImageList1);
    ToolBar2->SetButtonSize(30, 30);
    stopbtn = Named(ToolBar2->AddButton("Camera Off", ButtonImage::CameraOff), "stopbtn");
    monbtn = Named(ToolBar2->AddButton("Monitoring", ButtonImage::MonitorMode), "monbtn");
    motionbtn = Named(ToolBar2->AddButton("Motion Detection", ButtonImage::MotionMode), "motionbtn");
    recordbtn = Named(ToolBar2->AddButton("Recording", ButtonImage::RecordMode), "recordbtn");
    moncambtn = Named(ToolBar2->AddButton("Camera Monitoring", ButtonImage::CameraPolling, TToolButtonStyle::tbsCheck),
                      "moncambtn");
    patrolbtn = Named(ToolBar2->AddButton("Patrol", ButtonImage::PatrolOff, TToolButtonStyle::tbsCheck), "patrolbtn");
    // Each small button's hint repeats its caption, since ToolBar2 is never told to show captions.
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, patrolbtn})
        b->SetHint(b->Caption());
    // Nothing to command before a connect.
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, patrolbtn, allmonbtn, alarmbtn,
                           ToolButton1, ToolButton8, ToolButton9, enhancebtn, ToolButton22, ToolButton25, udbutton,
                           ptzbtn})
        b->setEnabled(false);
    // The stretch pushes OfpsLabel to the far end of the bar.
    ToolBar2->AddStretch();
    OfpsLabel = Named(new TLabel(ToolBar2), "OfpsLabel");
    ToolBar2->AddControl(OfpsLabel);
    Docking().Add(ToolBar2, TAlign::alTop);

    // Three fixed-width labels and one that takes the rest: in a 640-pixel-wide window the centre
    // label gets about 640 - 140 - 170 - 120 = 210 pixels, less the bevel.
    StatusPanel = new TPanel(this);
    StatusPanel->SetBevelOuter(TBevelCut::bvLowered);
    CameraNameLabel = new TLabel(StatusPanel);
    CameraStatusLabel = new TLabel(StatusPanel);
    CentreLabel = new TLabel(StatusPanel);
    CentreLabel->setAlignment(Qt::AlignCenter);
    SizeLabel = new TLabel(StatusPanel);
    StatusPanel->Docking().Add(CameraNameLabel, TAlign::alLeft, 140);
    StatusPanel->Docking().Add(CameraStatusLabel, TAlign::alLeft, 170);
    StatusPanel->Docking().Add(SizeLabel, TAlign::alRight, 120);
    // The client label is added last, after the fixed-width ones have taken their space.
    StatusPanel->Docking().Add(CentreLabel, TAlign::alClient);
    Docking().Add(StatusPanel, TAlign::alBottom, 22);

    // Intervals are in milliseconds. autotunetimer and Timer4 get an interval but are not disabled
    // here, and kicktimer is disabled with no interval set.
    starttimer.SetEnabled(false);
    starttimer.SetInterval(500);
    resizetimer.SetEnabled(false);
    resizetimer.SetInterval(400);
    autorotatetimer.SetEnabled(false);
    autorotatetimer.SetInterval(5000);
    autotunetimer.SetInterval(3000);
    Timer4.SetInterval(500);
    stopbtntimer.SetEnabled(false);
    stopbtntimer.SetInterval(2000);
    kicktimer.SetEnabled(false);
}

void Torvmain::buildPages()
{
    // The thumbnail page control docks right at 222 pixels, and the splitter docked beside it lets
    // the user change that width.
    pagecontrol1 = Named(new TPageControl(this), "pagecontrol1");
    CamerasSheet = pagecontrol1->AddPage("Cameras");
    DrawGrid11 = new TDrawGrid(CamerasSheet);
    DrawGrid11->setObjectName("DrawGrid11");
    DrawGrid11->DefaultDrawing = false;
    DrawGrid11->SetScrollBars(TScrollStyle::ssVertical);
    DrawGrid11->SetGridLineWidth(0); // cells abut: the column arithmetic counts cell widths only
    // One column and no rows to start; UpdateGridRowCount later sets the rows from the number of
    // shown cameras.
    DrawGrid11->SetColCount(1);
    DrawGrid11->SetRowCount(0);
    // The cell size comes from DiskManRecord's defaults, and the cell code derives the picture
    // area from it.
    DrawGrid11->SetDefaultColWidth(DiskManRecord::kDefaultCellWidth);
    DrawGrid11->SetDefaultRowHeight(DiskManRecord::kDefaultCellHeight);
    thumbsizebtn = Named(new TButton(CamerasSheet, "Change Thumbnail Size"), "thumbsizebtn");
    DockingOf(CamerasSheet).Add(thumbsizebtn, TAlign::alBottom, 26);
    DockingOf(CamerasSheet).Add(DrawGrid11, TAlign::alClient);
    // Docked right before MainPanel takes the client area, so the main pages get whatever width
    // remains.
    Docking().Add(pagecontrol1, TAlign::alRight, 222);
    // The splitter is handed the form's docking layout and pagecontrol1, the control whose width
    // it changes.
    Splitter1 = new TSplitter(this, &Docking(), pagecontrol1, 30);
    Docking().Add(Splitter1, TAlign::alRight, 4);

    MainPanel = Named(new TPanel(this), "MainPanel");
    MainPanel->SetBevelOuter(TBevelCut::bvNone);
    PageControl2 = Named(new TPageControl(MainPanel), "PageControl2");
    MainPanel->Docking().Add(PageControl2, TAlign::alClient);
    Docking().Add(MainPanel, TAlign::alClient);

    SinglePictureSheet = PageControl2->AddPage("Single Picture");
    auto* zoomBar = new TPanel(SinglePictureSheet);
    zoomBar->SetBevelOuter(TBevelCut::bvNone);
    // The bars wrap to a second row rather than cut a caption when the page
    // is narrow.
    auto* zoomLayout = new FlowLayout(zoomBar);
    zoomLayout->setContentsMargins(2, 2, 2, 2);
    zoomLayout->setSpacing(4);
    SpeedButton33 = Named(new TSpeedButton(zoomBar, "Zoom In"), "SpeedButton33");
    SpeedButton34 = Named(new TSpeedButton(zoomBar, "Zoom Out"), "SpeedButton34");
    SpeedButton35 = Named(new TSpeedButton(zoomBar, "Actual Size"), "SpeedButton35");
    SpeedButton36 = Named(new TSpeedButton(zoomBar, "Always fit"), "SpeedButton36");
    SpeedButton1 = Named(new TSpeedButton(zoomBar, "Fit if too large"), "SpeedButton1");
    // The label's text comes from the message resources, unlike the literal button captions.
    ZoomModeLabel = new TLabel(zoomBar, LoadResString(msg::FitSuffix));
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton33, SpeedButton34, SpeedButton35, SpeedButton36,
                                                      SpeedButton1, ZoomModeLabel})
        zoomLayout->addWidget(w);
    ScrollBox1 = new TScrollBox(SinglePictureSheet);
    ScrollBox1->setObjectName("ScrollBox1");
    // Both bevels and the image sit in the scroll box's client; the image starts at zero size and
    // the bevels hidden, until a picture is shown.
    Bevel2 = new TBevel(ScrollBox1->Client(), TBevelStyle::bsRaised);
    Bevel1 = new TBevel(ScrollBox1->Client(), TBevelStyle::bsLowered);
    Image1 = new TImage(ScrollBox1->Client());
    Image1->SetBounds(0, 0, 0, 0);
    Bevel1->hide();
    Bevel2->hide();
    DockingOf(SinglePictureSheet).Add(zoomBar, TAlign::alTop, 28);
    DockingOf(SinglePictureSheet).Add(ScrollBox1, TAlign::alClient);

    QuadSheet = PageControl2->AddPage("2 x 2 Pictures");
    auto* rotateBar = new TPanel(QuadSheet);
    rotateBar->SetBevelOuter(TBevelCut::bvNone);
    auto* rotateLayout = new FlowLayout(rotateBar);
    rotateLayout->setContentsMargins(4, 2, 4, 2);
    rotateLayout->setSpacing(6);
    rotatecheckbox = Named(new TCheckBox(rotateBar, "Rotate Pictures every"), "rotatecheckbox");
    rotatespin = Named(new TSpinEdit(rotateBar, 1, 300, 5), "rotatespin");
    rotateLayout->addWidget(rotatecheckbox);
    rotateLayout->addWidget(rotatespin);
    rotateLayout->addWidget(new TLabel(rotateBar, "seconds"));
    // A fixed 2 x 2 grid with no scroll bars; the handlers number its cells row * 2 + col, 0 to 3.
    DrawGrid13 = new TDrawGrid(QuadSheet);
    DrawGrid13->setObjectName("DrawGrid13");
    DrawGrid13->DefaultDrawing = false;
    DrawGrid13->SetScrollBars(TScrollStyle::ssNone);
    DrawGrid13->SetColCount(2);
    DrawGrid13->SetRowCount(2);
    DockingOf(QuadSheet).Add(rotateBar, TAlign::alTop, 28);
    DockingOf(QuadSheet).Add(DrawGrid13, TAlign::alClient);

    RecordingsSheet = PageControl2->AddPage("Recordings");
    RecordingsLabel = new TLabel(RecordingsSheet);
    DrawGrid12 = new TDrawGrid(RecordingsSheet);
    DrawGrid12->setObjectName("DrawGrid12");
    DrawGrid12->DefaultDrawing = false;
    DrawGrid12->SetScrollBars(TScrollStyle::ssVertical);
    DrawGrid12->SetGridLineWidth(0); // cells abut: the browser counts 80-pixel columns
    DrawGrid12->SetDefaultColWidth(tdiskthumbmanager::kCellWidth);
    DrawGrid12->SetDefaultRowHeight(tdiskthumbmanager::kCellHeight);
    DockingOf(RecordingsSheet).Add(RecordingsLabel, TAlign::alTop, 20);
    DockingOf(RecordingsSheet).Add(DrawGrid12, TAlign::alClient);

    // The window opens on the single picture page.
    PageControl2->SetActivePage(SinglePictureSheet);
}

void Torvmain::wireEvents()
{
    // Every handler captures this, so handlers may run only while the form exists; the
    // destructor's reset of manager_ serves the same rule for the manager's callbacks.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnResize = [this](QObject* s) { FormResize(s); };
    OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    OnKeyUp = [this](QObject* s, int& key, TShiftState shift) { FormKeyUp(s, key, shift); };

    // Only these three timers get a handler here.
    starttimer.SetOnTimer([this] { starttimerTimer(); });
    resizetimer.SetOnTimer([this] { resizetimerTimer(); });
    autorotatetimer.SetOnTimer([this] { autorotatetimerTimer(); });

    ToolButton4->OnClick = [this](QObject* s) { ToolButton4Click(s); };
    // The enhancer's on byte is the button's state; it takes effect with the
    // next picture.
    enhancebtn->OnClick = [this](QObject*) { enhancerOn_ = enhancebtn->Down() ? 1 : 0; };
    SpeedButton33->OnClick = [this](QObject* s) { SpeedButton33Click(s); };
    SpeedButton34->OnClick = [this](QObject* s) { SpeedButton34Click(s); };
    SpeedButton35->OnClick = [this](QObject* s) { SpeedButton35Click(s); };
    SpeedButton36->OnClick = [this](QObject* s) { SpeedButton36Click(s); };
    SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    rotatecheckbox->OnClick = [this](QObject* s) { rotatecheckboxClick(s); };
    // The button shares its handler with the thumbnail size command.
    thumbsizebtn->OnClick = [this](QObject* s) { SelectThumbnailSize1Click(s); };

    // DefaultDrawing is off on this grid, so this handler draws every cell itself.
    DrawGrid11->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        DrawGrid11DrawCell(s, c, r, rect, st);
    };
    DrawGrid11->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        DrawGrid11MouseDown(s, b, sh, x, y);
    };
    // The drag object made here is what DrawGrid13DragOver checks for.
    DrawGrid11->OnStartDrag = [this](QObject* s, std::unique_ptr<TDragObject>& o) { DrawGrid11StartDrag(s, o); };
    DrawGrid13->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        DrawGrid13DrawCell(s, c, r, rect, st);
    };
    DrawGrid13->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        DrawGrid13MouseDown(s, b, sh, x, y);
    };
    // Accepting or refusing sets whether a drop on the 2 x 2 grid reaches DrawGrid13DragDrop.
    DrawGrid13->OnDragOver = [this](QObject* s, TDragObject* src, int x, int y, bool& accept) {
        DrawGrid13DragOver(s, src, x, y, accept);
    };
    DrawGrid13->OnDragDrop = [this](QObject* s, TDragObject* src, int x, int y) { DrawGrid13DragDrop(s, src, x, y); };
}

} // namespace orv
