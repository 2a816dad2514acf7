// The main window's menus (every item named as its member), the two grid
// menus, and the wiring of every command (menu items, tool buttons, keys
// and the command timers) to its handler.
#include "app/main/orvmain.h"

#include <QKeySequence>

namespace orv {

using namespace gui;

namespace {
// Adds a named item whose choice runs a handler of the window.
TMenuItem* Item(TMenuItem* menu, const char* name, const char* caption, TNotifyEvent onClick = {})
{
    // Item only creates and names the entry; the handlers are attached later by wireCommands, so
    // every member set here must exist before that runs, because wireCommands dereferences each
    // one.
    return Named(menu->Add(caption, std::move(onClick)), name);
}
} // namespace

void Torvmain::buildMenus()
{
    // File1 and the other top-level menus get no handler; only their items are wired.
    File1 = Named(MainMenu1.Add("&File"), "File1");
    Preferences1 = Item(File1, "Preferences1", "Preferences...");
    Captions1 = Item(File1, "Captions1", "Captions on Pictures...");
    File1->AddSeparator();
    Print2 = Item(File1, "Print2", "Print Current Image");
    Printselectedpictures1 = Item(File1, "Printselectedpictures1", "Print Selected Images");
    PageSetup1 = Item(File1, "PageSetup1", "Page Setup...");
    PrinterSetup1 = Item(File1, "PrinterSetup1", "Printer Setup...");
    PrintStatus1 = Item(File1, "PrintStatus1", "Print Status...");
    Sendcurrentpagetoprinter1 = Item(File1, "Sendcurrentpagetoprinter1", "Send Current Page to Printer");
    CancelPrinting1 = Item(File1, "CancelPrinting1", "Cancel Printing");
    File1->AddSeparator();
    LogOffAdministrator1 = Item(File1, "LogOffAdministrator1", "Log Off ");
    // It is hidden but still wired in wireCommands, and the logoffbtn tool button runs the same
    // handler.
    LogOffAdministrator1->SetVisible(false);
    Exit1 = Item(File1, "Exit1", "E&xit");

    View1 = Named(MainMenu1.Add("&View"), "View1");
    OverallFramesPerSecOFPS1 = Item(View1, "OverallFramesPerSecOFPS1", "Overall Frames Per Sec (OFPS)");
    ShowMainPanel1 = Item(View1, "ShowMainPanel1", "Show Main Panel");
    ShowMainPanel1->SetChecked(true);
    ShowThumbnails1 = Item(View1, "ShowThumbnails1", "Show Thumbnails"); // no action of its own
    SelectThumbnailSize1 = Item(View1, "SelectThumbnailSize1", "Select Thumbnail Size");

    Cameras1 = Named(MainMenu1.Add("&Cameras"), "Cameras1");
    StartAllCameras1 = Item(Cameras1, "StartAllCameras1", "Start &All Cameras");
    // F3 and F4 run ToolButton8Click and ToolButton9Click through wireCommands, which are the same
    // handlers as the ToolButton8 and ToolButton9 tool buttons.
    StartAllCameras1->SetShortCut(QKeySequence(Qt::Key_F3));
    StopAllCameras1 = Item(Cameras1, "StopAllCameras1", "S&top All Cameras");
    StopAllCameras1->SetShortCut(QKeySequence(Qt::Key_F4));
    Cameras1->AddSeparator();
    EnableAlarms1 = Item(Cameras1, "EnableAlarms1", "Enable Alarms");
    DisableAlarms1 = Item(Cameras1, "DisableAlarms1", "Disable Alarms");
    Cameras1->AddSeparator();
    IgnoreCurrentCamera1 = Item(Cameras1, "IgnoreCurrentCamera1", "Ignore Current Camera");
    ShowAllIgnoredCameras1 = Item(Cameras1, "ShowAllIgnoredCameras1", "Show All Ignored Cameras");
    Cameras1->AddSeparator();
    OpenCameraHomepage1 = Item(Cameras1, "OpenCameraHomepage1", "Open Camera Homepage in Browser");
    // Ctrl+P and Ctrl+B share ToolButton22Click and ToolButton25Click with those two tool buttons.
    OpenCameraHomepage1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_P));
    OpenCameraAdminPage1 = Item(Cameras1, "OpenCameraAdminPage1", "Open Camera Admin Page in Browser");
    OpenCameraAdminPage1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_B));

    // Hidden in the form; its shortcut still works.
    Tools1 = Named(MainMenu1.Add("&Tools"), "Tools1");
    Viewerrorlog1 = Item(Tools1, "Viewerrorlog1", "View Error Log...");
    Viewerrorlog1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Deleteerrorlog1 = Item(Tools1, "Deleteerrorlog1", "Delete Error Log");
    StatusLEDColors1 = Item(Tools1, "StatusLEDColors1", "Status LED Colors");
    // StatusLEDColors1 is hidden and is not in the list in wireCommands, so it gets no handler
    // there.
    StatusLEDColors1->SetVisible(false);
    Tools1->SetVisible(false);

    Help1 = Named(MainMenu1.Add("&Help"), "Help1");
    Contents1 = Item(Help1, "Contents1", "Open User Manual");
    // F1 runs Contents1Click.
    Contents1->SetShortCut(QKeySequence(Qt::Key_F1));
    Checkfornewversion1 = Item(Help1, "Checkfornewversion1", "Check for newer version...");
    Help1->AddSeparator();
    JoinMailingList1 = Item(Help1, "JoinMailingList1", "Join Mailing List...");
    Leavemailinglist1 = Item(Help1, "Leavemailinglist1", "Leave mailing list...");
    Sendusacomment1 = Item(Help1, "Sendusacomment1", "Send us a comment...");
    Help1->AddSeparator();
    NewRemoteControlWindow1 = Item(Help1, "NewRemoteControlWindow1", "New Remote Control Window...");
    Help1->AddSeparator();
    About1 = Item(Help1, "About1", "&About...");
    // The bar is installed as the window's menu once every item has been added.
    SetMenu(&MainMenu1);
}

void Torvmain::buildThumbnailMenus()
{
    // The popup items, like the main ones, get their handlers only in wireCommands.
    StartSelectedCameras1 = Named(ThumbnailPopup.Add("Start Selected Cameras"), "StartSelectedCameras1");
    StopSelectedCameras1 = Named(ThumbnailPopup.Add("Stop Selected Cameras"), "StopSelectedCameras1");
    ThumbnailPopup.AddSeparator();
    SelectAll1 = Named(ThumbnailPopup.Add("Select All"), "SelectAll1");
    // The next four have no action of their own.
    SelectNone1 = Named(ThumbnailPopup.Add("Select None"), "SelectNone1");
    InvertSelection1 = Named(ThumbnailPopup.Add("Invert Selection"), "InvertSelection1");
    ThumbnailPopup.AddSeparator();
    EditCurrentCamera1 = Named(ThumbnailPopup.Add("Edit Current Camera..."), "EditCurrentCamera1");
    EditAlarmsforCurrentCamera1 =
        Named(ThumbnailPopup.Add("Edit Alarms for Current Camera..."), "EditAlarmsforCurrentCamera1");
    CopyPicturetoClipboard1 = Named(ThumbnailPopup.Add("Copy Camera Picture"), "CopyPicturetoClipboard1");

    // RecordingsPopup opens from a right click on DrawGrid12, which is wired in wireCommands.
    Properties1 = Named(RecordingsPopup.Add("Properties..."), "Properties1");
    OpenFileinMJPEGViewer1 = Named(RecordingsPopup.Add("Open File in MJPEG Viewer"), "OpenFileinMJPEGViewer1");
    DeleteSelectedDiskPictures1 = Named(RecordingsPopup.Add("Delete Selected Files..."), "DeleteSelectedDiskPictures1");

    // The form knows the popups' items too, so that scripts find them by name.
    std::vector<QAction*> actions;
    // The actions of both popups are gathered into one vector first, then each is added to the
    // form once.
    ThumbnailPopup.Items().CollectActions(actions);
    RecordingsPopup.Items().CollectActions(actions);
    for (QAction* a : actions)
        addAction(a);
}

void Torvmain::wireCommands()
{
    using Handler = void (Torvmain::*)(QObject*);
    // on turns a handler pointer into a callback; the inner lambda copies handler, so it stays
    // valid after the loop's temporary list is gone, and it holds this, so the window must outlive
    // each callback.
    const auto on = [this](Handler handler) { return [this, handler](QObject* s) { (this->*handler)(s); }; };

    // One row per menu item; several items share a handler with a tool button.
    struct MenuCommand {
        TMenuItem* item;
        Handler handler;
    };
    // Assigning OnClick replaces whatever the item had, and each c.item is dereferenced, so
    // buildMenus and buildThumbnailMenus must run first; an item missing from this list, such as
    // ShowThumbnails1 or SelectNone1, gets no handler from here.
    for (const MenuCommand& c : std::initializer_list<MenuCommand>{
             {Preferences1, &Torvmain::Preferences1Click},
             {Captions1, &Torvmain::Captions1Click},
             {Print2, &Torvmain::Print2Click},
             {Printselectedpictures1, &Torvmain::Printselectedpictures1Click},
             {PageSetup1, &Torvmain::PageSetup1Click},
             {PrinterSetup1, &Torvmain::PrinterSetup1Click},
             {PrintStatus1, &Torvmain::PrintStatus1Click},
             {Sendcurrentpagetoprinter1, &Torvmain::Sendcurrentpagetoprinter1Click},
             {CancelPrinting1, &Torvmain::CancelPrinting1Click},
             {LogOffAdministrator1, &Torvmain::LogOffAdministrator1Click},
             {Exit1, &Torvmain::Exit1Click},
             {OverallFramesPerSecOFPS1, &Torvmain::OverallFramesPerSecOFPS1Click},
             {ShowMainPanel1, &Torvmain::ShowMainPanel1Click},
             {SelectThumbnailSize1, &Torvmain::SelectThumbnailSize1Click},
             {StartAllCameras1, &Torvmain::ToolButton8Click},
             {StopAllCameras1, &Torvmain::ToolButton9Click},
             {EnableAlarms1, &Torvmain::EnableAlarms1Click},
             {DisableAlarms1, &Torvmain::DisableAlarms1Click},
             {IgnoreCurrentCamera1, &Torvmain::IgnoreCurrentCamera1Click},
             {ShowAllIgnoredCameras1, &Torvmain::ShowAllIgnoredCameras1Click},
             {OpenCameraHomepage1, &Torvmain::ToolButton22Click},
             {OpenCameraAdminPage1, &Torvmain::ToolButton25Click},
             {Viewerrorlog1, &Torvmain::Viewerrorlog1Click},
             {Deleteerrorlog1, &Torvmain::Deleteerrorlog1Click},
             {Contents1, &Torvmain::Contents1Click},
             {Checkfornewversion1, &Torvmain::Checkfornewversion1Click},
             {JoinMailingList1, &Torvmain::JoinMailingList1Click},
             {Leavemailinglist1, &Torvmain::Leavemailinglist1Click},
             {Sendusacomment1, &Torvmain::Sendusacomment1Click},
             {NewRemoteControlWindow1, &Torvmain::NewRemoteControlWindow1Click},
             {About1, &Torvmain::About1Click},
             {StartSelectedCameras1, &Torvmain::StartSelectedCameras1Click},
             {StopSelectedCameras1, &Torvmain::StopSelectedCameras1Click},
             {SelectAll1, &Torvmain::SelectAll1Click},
             {CopyPicturetoClipboard1, &Torvmain::CopyPicturetoClipboard1Click},
             {Properties1, &Torvmain::Properties1Click},
             {OpenFileinMJPEGViewer1, &Torvmain::OpenFileinMJPEGViewer1Click},
             {DeleteSelectedDiskPictures1, &Torvmain::DeleteSelectedDiskPictures1Click},
         })
        c.item->OnClick = on(c.handler);

    // The same pairing, for tool buttons.
    struct ButtonCommand {
        TToolButton* button;
        Handler handler;
    };
    // configbtn shares Preferences1Click with the menu, logoffbtn shares the Log Off item's
    // handler, and monbtn, motionbtn and recordbtn all run monbtnClick.
    for (const ButtonCommand& c : std::initializer_list<ButtonCommand>{
             {configbtn, &Torvmain::Preferences1Click},
             {allmonbtn, &Torvmain::allmonbtnClick},
             {alarmbtn, &Torvmain::alarmbtnClick},
             {ToolButton1, &Torvmain::ToolButton1Click},
             {ToolButton8, &Torvmain::ToolButton8Click},
             {ToolButton9, &Torvmain::ToolButton9Click},
             {ToolButton22, &Torvmain::ToolButton22Click},
             {ToolButton25, &Torvmain::ToolButton25Click},
             {udbutton, &Torvmain::udbuttonClick},
             {ptzbtn, &Torvmain::ptzbtnClick},
             {Button2, &Torvmain::Button2Click},
             {logoffbtn, &Torvmain::LogOffAdministrator1Click},
             {stopbtn, &Torvmain::stopbtnClick},
             {monbtn, &Torvmain::monbtnClick},
             {motionbtn, &Torvmain::monbtnClick},
             {recordbtn, &Torvmain::monbtnClick},
             {moncambtn, &Torvmain::moncambtnClick},
             {patrolbtn, &Torvmain::patrolbtnClick},
         })
        c.button->OnClick = on(c.handler);
    // enhancebtn gets a mouse-down handler instead of OnClick, so enhancebtnMouseDown receives the
    // mouse button, the shift state and the position.
    enhancebtn->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        enhancebtnMouseDown(s, b, sh, x, y);
    };

    // Page changes of PageControl2 go through the same on adapter, with the page control passed as
    // sender.
    PageControl2->OnChange = on(&Torvmain::PageControl2Change);
    DrawGrid12->OnMouseDown = [this](QObject*, TMouseButton button, TShiftState, int x, int y) {
        // Only a right button opens the recordings menu; other buttons do nothing in this handler.
        if (button == TMouseButton::mbRight) {
            // x and y are in the grid's viewport coordinates, while Popup wants screen
            // coordinates, so they are mapped through the viewport to global ones.
            const QPoint at = DrawGrid12->viewport()->mapToGlobal(QPoint(x, y));
            RecordingsPopup.Popup(at.x(), at.y());
        }
    };

    // These three timers get their callbacks here; resizetimer, autorotatetimer and starttimer are
    // not given one in this method.
    autotunetimer.SetOnTimer([this] { autotunetimerTimer(); });
    Timer4.SetOnTimer([this] { Timer4Timer(); });
    stopbtntimer.SetOnTimer([this] { stopbtntimerTimer(); });
}

} // namespace orv
