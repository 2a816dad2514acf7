// The main window's controls and their design-time properties, and the
// wiring of every event to its handler.
#include "app/main/orvmain.h"

#include "app/main/button_images.h"
#include "gui/flow_layout.h"
#include "platform/application.h"
#include "remote/messages/messages.h"


namespace orv {

using namespace gui;

namespace {
// A page's own docking layout.
TAlignLayout& DockingOf(QWidget* w)
{
    if (auto* existing = dynamic_cast<TAlignLayout*>(w->layout()))
        return *existing;
    return *new TAlignLayout(w);
}
} // namespace

Torvmain::Torvmain() = default;

Torvmain::~Torvmain()
{
    // The manager's callbacks point here: make sure none can run any more.
    manager_.reset();
}

void Torvmain::BuildForm()
{
    setObjectName("orvmain");
    SetCaption("Orvalen Remote Control");
    resize(640, 480);
    KeyPreview = true;
    AddButtonImages(ImageList1);
    buildMenus();
    buildToolBars();
    buildPages();
    wireEvents();
}

void Torvmain::buildMenus()
{
    File1 = MainMenu1.Add("&File");
    LogOffAdministrator1 = File1->Add("Log Off ");
    LogOffAdministrator1->SetVisible(false);
    File1->AddSeparator();
    Exit1 = File1->Add("E&xit", [this](QObject*) { close(); });

    View1 = MainMenu1.Add("&View");
    OverallFramesPerSecOFPS1 = View1->Add("Overall Frames Per Sec (OFPS)");
    ShowMainPanel1 = View1->Add("Show Main Panel");
    ShowMainPanel1->SetChecked(true);
    SelectThumbnailSize1 = View1->Add("Select Thumbnail Size");
    SetMenu(&MainMenu1);

    // The thumbnail grid's own menu.
    ThumbnailPopup.Add("Start Selected Cameras");
    ThumbnailPopup.Add("Stop Selected Cameras");
    ThumbnailPopup.AddSeparator();
    ThumbnailPopup.Add("Select All");
    ThumbnailPopup.Add("Select None");
    ThumbnailPopup.Add("Invert Selection");
    ThumbnailPopup.AddSeparator();
    ThumbnailPopup.Add("Edit Current Camera...");
    ThumbnailPopup.Add("Edit Alarms for Current Camera...");
    ThumbnailPopup.Add("Copy Camera Picture");
}

void Torvmain::buildToolBars()
{
    ToolBar1 = new TToolBar(this);
    ToolBar1->SetImages(&ImageList1);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetButtonSize(64, 46);
    ToolButton4 = ToolBar1->AddButton("Connect", ButtonImage::Connect);
    configbtn = ToolBar1->AddButton("Configure", ButtonImage::Configure);
    ToolBar1->AddSeparator();
    allmonbtn = ToolBar1->AddButton("Monitoring OFF", ButtonImage::MonitoringOff, TToolButtonStyle::tbsCheck);
    alarmbtn = ToolBar1->AddButton("Alarms Off", ButtonImage::AlarmsOff, TToolButtonStyle::tbsCheck);
    ToolButton1 = ToolBar1->AddButton("Timer Off", ButtonImage::TimerOff, TToolButtonStyle::tbsCheck);
    ToolButton8 = ToolBar1->AddButton("Start All", ButtonImage::StartAll);
    ToolButton9 = ToolBar1->AddButton("Stop All", ButtonImage::StopAll);
    ToolBar1->AddSeparator();
    enhancebtn = ToolBar1->AddButton("Enhance", ButtonImage::Enhance, TToolButtonStyle::tbsCheck);
    ToolButton22 = ToolBar1->AddButton("Homepage", ButtonImage::Homepage);
    ToolButton25 = ToolBar1->AddButton("Config Page", ButtonImage::ConfigPage);
    udbutton = ToolBar1->AddButton("User", ButtonImage::UserControls, TToolButtonStyle::tbsCheck);
    ptzbtn = ToolBar1->AddButton("PTZ", ButtonImage::PanTiltZoom, TToolButtonStyle::tbsCheck);
    Button2 = ToolBar1->AddButton("Cambar", ButtonImage::CameraBar, TToolButtonStyle::tbsCheck);
    Button2->setVisible(false);
    logoffbtn = ToolBar1->AddButton("Log Off", ButtonImage::LogOff);
    logoffbtn->setVisible(false);
    Docking().Add(ToolBar1, TAlign::alTop);

    ToolBar2 = new TToolBar(this);
    ToolBar2->SetImages(&ImageList1);
    ToolBar2->SetButtonSize(30, 30);
    stopbtn = ToolBar2->AddButton("Camera Off", ButtonImage::CameraOff);
    monbtn = ToolBar2->AddButton("Monitoring", ButtonImage::MonitorMode);
    motionbtn = ToolBar2->AddButton("Motion Detection", ButtonImage::MotionMode);
    recordbtn = ToolBar2->AddButton("Recording", ButtonImage::RecordMode);
    moncambtn = ToolBar2->AddButton("Camera Monitoring", ButtonImage::CameraPolling, TToolButtonStyle::tbsCheck);
    patrolbtn = ToolBar2->AddButton("Patrol", ButtonImage::PatrolOff, TToolButtonStyle::tbsCheck);
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, patrolbtn})
        b->SetHint(b->Caption());
    // Nothing to command before a connect.
    for (TToolButton* b : {stopbtn, monbtn, motionbtn, recordbtn, moncambtn, patrolbtn, allmonbtn, alarmbtn,
                           ToolButton1, ToolButton8, ToolButton9, enhancebtn, ToolButton22, ToolButton25, udbutton,
                           ptzbtn})
        b->setEnabled(false);
    ToolBar2->AddStretch();
    OfpsLabel = new TLabel(ToolBar2);
    ToolBar2->AddControl(OfpsLabel);
    Docking().Add(ToolBar2, TAlign::alTop);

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
    StatusPanel->Docking().Add(CentreLabel, TAlign::alClient);
    Docking().Add(StatusPanel, TAlign::alBottom, 22);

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
    pagecontrol1 = new TPageControl(this);
    CamerasSheet = pagecontrol1->AddPage("Cameras");
    DrawGrid11 = new TDrawGrid(CamerasSheet);
    DrawGrid11->setObjectName("DrawGrid11");
    DrawGrid11->DefaultDrawing = false;
    DrawGrid11->SetScrollBars(TScrollStyle::ssVertical);
    DrawGrid11->SetGridLineWidth(0); // cells abut: the column arithmetic counts cell widths only
    DrawGrid11->SetColCount(1);
    DrawGrid11->SetRowCount(0);
    DrawGrid11->SetDefaultColWidth(DiskManRecord::kDefaultCellWidth);
    DrawGrid11->SetDefaultRowHeight(DiskManRecord::kDefaultCellHeight);
    thumbsizebtn = new TButton(CamerasSheet, "Change Thumbnail Size");
    DockingOf(CamerasSheet).Add(thumbsizebtn, TAlign::alBottom, 26);
    DockingOf(CamerasSheet).Add(DrawGrid11, TAlign::alClient);
    Docking().Add(pagecontrol1, TAlign::alRight, 222);
    Splitter1 = new TSplitter(this, &Docking(), pagecontrol1, 30);
    Docking().Add(Splitter1, TAlign::alRight, 4);

    MainPanel = new TPanel(this);
    MainPanel->SetBevelOuter(TBevelCut::bvNone);
    PageControl2 = new TPageControl(MainPanel);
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
    SpeedButton33 = new TSpeedButton(zoomBar, "Zoom In");
    SpeedButton34 = new TSpeedButton(zoomBar, "Zoom Out");
    SpeedButton35 = new TSpeedButton(zoomBar, "Actual Size");
    SpeedButton36 = new TSpeedButton(zoomBar, "Always fit");
    SpeedButton1 = new TSpeedButton(zoomBar, "Fit if too large");
    ZoomModeLabel = new TLabel(zoomBar, LoadResString(msg::FitSuffix));
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton33, SpeedButton34, SpeedButton35, SpeedButton36,
                                                      SpeedButton1, ZoomModeLabel})
        zoomLayout->addWidget(w);
    ScrollBox1 = new TScrollBox(SinglePictureSheet);
    ScrollBox1->setObjectName("ScrollBox1");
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
    rotatecheckbox = new TCheckBox(rotateBar, "Rotate Pictures every");
    rotatespin = new TSpinEdit(rotateBar, 1, 300, 5);
    rotateLayout->addWidget(rotatecheckbox);
    rotateLayout->addWidget(rotatespin);
    rotateLayout->addWidget(new TLabel(rotateBar, "seconds"));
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
    DockingOf(RecordingsSheet).Add(RecordingsLabel, TAlign::alTop, 20);
    DockingOf(RecordingsSheet).Add(DrawGrid12, TAlign::alClient);

    PageControl2->SetActivePage(SinglePictureSheet);
}

void Torvmain::wireEvents()
{
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnResize = [this](QObject* s) { FormResize(s); };
    OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    OnKeyUp = [this](QObject* s, int& key, TShiftState shift) { FormKeyUp(s, key, shift); };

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
    SelectThumbnailSize1->OnClick = [this](QObject* s) { SelectThumbnailSize1Click(s); };
    thumbsizebtn->OnClick = [this](QObject* s) { SelectThumbnailSize1Click(s); };

    DrawGrid11->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        DrawGrid11DrawCell(s, c, r, rect, st);
    };
    DrawGrid11->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        DrawGrid11MouseDown(s, b, sh, x, y);
    };
    DrawGrid11->OnStartDrag = [this](QObject* s, std::unique_ptr<TDragObject>& o) { DrawGrid11StartDrag(s, o); };
    DrawGrid13->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
        DrawGrid13DrawCell(s, c, r, rect, st);
    };
    DrawGrid13->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        DrawGrid13MouseDown(s, b, sh, x, y);
    };
    DrawGrid13->OnDragOver = [this](QObject* s, TDragObject* src, int x, int y, bool& accept) {
        DrawGrid13DragOver(s, src, x, y, accept);
    };
    DrawGrid13->OnDragDrop = [this](QObject* s, TDragObject* src, int x, int y) { DrawGrid13DragDrop(s, src, x, y); };
}

} // namespace orv
