// The main window: tool bars, the picture pages ("Single Picture", "2 x 2
// Pictures", "Recordings"), the thumbnail grid of the connected host's
// cameras, the settings records it holds for the program's life, and its
// start-up, connect and shut-down.
#pragma once

#include "app/acprinter.h"
#include "app/dialogs/quickbar.h"
#include "app/frame_rate.h"
#include "app/main/current_picture.h"
#include "app/main/disk_thumb_manager.h"
#include "app/thumbnail_drag.h"
#include "gui/canvas.h"
#include "gui/controls.h"
#include "gui/drag.h"
#include "gui/draw_grid.h"
#include "gui/form.h"
#include "gui/menu.h"
#include "gui/page_control.h"
#include "gui/scroll_box.h"
#include "gui/toolbar.h"
#include "inet/ftp/tnet_ftp.h"
#include "platform/ttimer.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/captions/global_caption_record.h"
#include "remote/captions/picture_captioner.h"
#include "remote/log/error_log.h"
#include "remote/settings/tregconfig.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class TnetHTTP;
class VersionCheckThread;
class Tptzctl;
class Tuserdefined;

class Torvmain : public gui::TForm, private QuickBarHost {
public:
    Torvmain();
    ~Torvmain() override;
    void BuildForm() override;

    // ----- life cycle
    void FormCreate(QObject* sender);
    void Init();
    void FormShow(QObject* sender);
    void starttimerTimer();
    void FormCloseQuery(QObject* sender, bool& canClose);
    void FormClose(QObject* sender, gui::TCloseAction& action);
    void ToolButton4Click(QObject* sender);
    void ConfirmStartupPassword();
    std::string ReadRegistryKeySetting();
    void BuildFrameBitmap(gui::TBitmap& bitmap, gui::TColor color);
    // True once the start timer has fired (unattended steps start after it).
    bool StartTimerFired() const { return startTimerFired_; }

    // ----- passwords (the user's own lock; a failed check raises
    // "Incorrect Password" and the command ends)
    void ConfirmActionPassword();
    void ConfirmAdminPassword();
    void LogOffAdministrator1Click(QObject* sender); // "Log Off " and the "Log Off" button

    // ----- host-wide commands
    void allmonbtnClick(QObject* sender);   // "Monitoring OFF" / "Monitoring ON"
    void alarmbtnClick(QObject* sender);    // Alarms
    void EnableAlarms1Click(QObject* sender);
    void DisableAlarms1Click(QObject* sender);
    void ToolButton1Click(QObject* sender); // Timer
    void ToolButton8Click(QObject* sender); // Start All, F3
    void ToolButton9Click(QObject* sender); // Stop All, F4
    void StartSelectedCameras1Click(QObject* sender); // the action check only
    void StopSelectedCameras1Click(QObject* sender);  // the action check only

    // ----- commands on the current camera
    void stopbtnClick(QObject* sender);
    void monbtnClick(QObject* sender); // monitoring, motion and recording buttons
    void moncambtnClick(QObject* sender);
    void patrolbtnClick(QObject* sender);
    void ToolButton22Click(QObject* sender); // homepage, Ctrl+P
    void ToolButton25Click(QObject* sender); // config page, Ctrl+B
    void udbuttonClick(QObject* sender);
    void ptzbtnClick(QObject* sender);
    void enhancebtnMouseDown(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void CopyPicturetoClipboard1Click(QObject* sender);
    void SelectAll1Click(QObject* sender);
    // Called by the extra-function and pan/tilt/zoom windows: one request
    // for the current camera at a time (the busy flag).
    void SendUserFunction(int32_t function);
    void SendPtzPreset(int32_t preset);
    void SendPtzCommand(int32_t code);
    bool Busy() const { return busy_; }

    // ----- settings, files and the end
    void Preferences1Click(QObject* sender); // also the Configure button
    void Captions1Click(QObject* sender);
    void IgnoreCurrentCamera1Click(QObject* sender);
    void ShowAllIgnoredCameras1Click(QObject* sender);
    void OverallFramesPerSecOFPS1Click(QObject* sender);
    void ShowMainPanel1Click(QObject* sender);
    void Viewerrorlog1Click(QObject* sender);  // Ctrl+E
    void Deleteerrorlog1Click(QObject* sender);
    void Exit1Click(QObject* sender);
    void ExitProgram();

    // ----- printing (orvmain_commands_print.cpp)
    void Print2Click(QObject* sender);
    void Printselectedpictures1Click(QObject* sender);
    void PageSetup1Click(QObject* sender);
    void PrinterSetup1Click(QObject* sender);
    void PrintStatus1Click(QObject* sender);
    void Sendcurrentpagetoprinter1Click(QObject* sender);
    void CancelPrinting1Click(QObject* sender);

    // ----- the picture pages and the recordings (orvmain_commands_recordings.cpp)
    void PageControl2Change(QObject* sender);
    void Properties1Click(QObject* sender);
    void OpenFileinMJPEGViewer1Click(QObject* sender);
    void DeleteSelectedDiskPictures1Click(QObject* sender);
    const std::vector<std::string>& RecordingFiles() const { return recordingFiles_; }

    // ----- the recordings grid and the player (orvmain_recordings.cpp)
    // The browser of the Recordings page (made by Init).
    tdiskthumbmanager* RecordingsBrowser() const { return diskThumbs_.get(); }
    // Opens the recording selected in the grid in the MJPEG player (the
    // grid's double click): the grid's sorted list and index, the current
    // camera, its upside-down byte, playing from the start.
    void OpenRecordingInPlayer(QObject* sender);
    // Shows the Recordings page as the user's pick of its tab does.
    void ShowRecordingsPage();

    // ----- the camera bar (orvmain_commands_cambar.cpp)
    void Button2Click(QObject* sender);
    // The bar's "Restore Orvalen" (the restore request) and "Exit".
    void ShowTessaly1Click(QObject* sender);
    void Exit2Click(QObject* sender);
    // The bar closed itself from its own menu.
    void CameraBarClosed();
    // The camera bar while it exists.
    Tquickbar* CameraBar() const { return cambar_; }

    // ----- Help (orvmain_commands_help.cpp)
    void Contents1Click(QObject* sender); // F1
    void Checkfornewversion1Click(QObject* sender);
    void JoinMailingList1Click(QObject* sender);
    void Leavemailinglist1Click(QObject* sender);
    void Sendusacomment1Click(QObject* sender);
    void NewRemoteControlWindow1Click(QObject* sender);
    void About1Click(QObject* sender);

    // ----- timers (orvmain_timers.cpp)
    void autotunetimerTimer(); // overall frames per second
    void Timer4Timer();        // the Stop All button's picture
    void stopbtntimerTimer();  // Stop All again while cameras run
    // The clock of the frames-per-second figure (monotonic seconds).
    void SetFrameRateClock(std::function<double()> clock);

    // ----- pictures
    void CameraPictureChanged(const ReplyHeader& header);
    void DisplayPicture(const CurrentPicture* picture, uint8_t kind, bool offline, bool force);
    void RedisplayCurrentPicture();
    void ClearPicturePane();
    void SetCurrentPicture();
    void SetZoom(int mode);
    void SpeedButton33Click(QObject* sender); // Zoom In
    void SpeedButton34Click(QObject* sender); // Zoom Out
    void SpeedButton35Click(QObject* sender); // Actual Size
    void SpeedButton36Click(QObject* sender); // Always fit
    void SpeedButton1Click(QObject* sender);  // Fit if too large

    // ----- cells
    void DrawGrid11DrawCell(QObject* sender, int col, int row, const gui::TRect& rect, gui::TGridDrawState state);
    void DrawGrid13DrawCell(QObject* sender, int col, int row, const gui::TRect& rect, gui::TGridDrawState state);
    void DrawCameraCell(gui::TCanvas& canvas, const gui::TRect& rect, const QImage& thumbnail, const std::string& name,
                        gui::TColor textColor, bool selected, bool background, gui::TColor lightColor, bool offline);
    void DrawQuadCell(gui::TCanvas& canvas, const gui::TRect& rect, int32_t camera);
    void DrawThumbnailFrame(gui::TCanvas& canvas, const gui::TRect& rect, gui::TColor fill);
    void InvalidateCameraCell(int32_t camera);
    void UpdateGridRowCount();
    void ClearQuadCells();

    // ----- cameras
    void SelectCamera(int32_t camera);
    void ShowCurrentCamera(int32_t camera);
    void UpdateCameraStatus();
    void DrawGrid11MouseDown(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void DrawGrid11StartDrag(QObject* sender, std::unique_ptr<gui::TDragObject>& object);
    void DrawGrid13MouseDown(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void DrawGrid13DragOver(QObject* sender, gui::TDragObject* source, int x, int y, bool& accept);
    void DrawGrid13DragDrop(QObject* sender, gui::TDragObject* source, int x, int y);
    void FormKeyDown(QObject* sender, int& key, gui::TShiftState shift);
    void FormKeyUp(QObject* sender, int& key, gui::TShiftState shift);

    // ----- layout and rotation
    void FormResize(QObject* sender);
    void resizetimerTimer();
    void rotatecheckboxClick(QObject* sender);
    void autorotatetimerTimer();
    void SelectThumbnailSize1Click(QObject* sender);

    // ----- FTP settings (no menu item or control calls it)
    // "FTP Global Settings" on FTPSETTINGS; written to the store at once on OK.
    void FTPSettings1Click(QObject* sender);

    // ----- state (read by the dialogs and the command layer)
    tregconfig* regconfig() const { return regconfig_.get(); }
    ConfigRecord CONFIG;
    ExtraRecord EXTRA;
    AlarmSettingsRecord GALMSET;
    Extra1Record EXTRA1;
    FtpSettingsRecord FTPSETTINGS;
    RacSettingsRecord RACSETTINGS;
    DiskManRecord DISKMAN;
    GlobalCaptionRecord CaptionSettings;

    tremotewebcammanager* Manager() const { return manager_.get(); }
    const std::string& ProgramFolderPath() const { return programFolder_; }
    const std::string& DataFolderPath() const { return dataFolder_; }
    int32_t CurrentCamera() const { return currentCamera_; }
    int32_t PreviousCamera() const { return previousCamera_; }
    const std::array<int32_t, 4>& QuadCameras() const { return quadCameras_; }
    void SetQuadCameras(const std::array<int32_t, 4>& cells) { quadCameras_ = cells; }
    int ZoomMode() const { return zoomMode_; }
    int32_t FrameCounter() const { return frameCounter_; }
    void ResetFrameCounter() { frameCounter_ = 0; }
    int ColorDepth() const { return colorDepth_; }
    uint8_t DisplayKind() const { return displayKind_; }
    const CurrentPicture* CurrentPictureObject() const { return currentPicture_.get(); }
    // The picture printer, made by Init (shared with the MJPEG player).
    tacprinter* Printer() const { return printer_.get(); }
    int PrintRows() const { return printer_ ? printer_->Rows() : 0; }
    int PrintColumns() const { return printer_ ? printer_->Columns() : 0; }
    const std::string& RememberedPassword() const { return rememberedPassword_; }
    bool Connecting() const { return connecting_; }
    // Logged in to the host (the Connect button reads "Connected").
    bool Connected() const { return connected_; }
    gui::TShiftState LastShiftState() const { return lastShiftState_; }
    void SetEnhancer(int16_t value1, int16_t value2, bool on);
    // The two raised frame pictures (0: button face, 1: button shadow).
    const gui::TBitmap& FrameBitmap(int index) const { return frameBitmaps_[index == 0 ? 0 : 1]; }

    // The newer-version notice shown at close (set by the version check).
    void SetNewerVersion(const std::string& text);

    // Started by Init when the start-up version check is on and the program
    // goes on running: the check on a thread of its own (tests replace it).
    std::function<void()> StartVersionCheck = [this] { startVersionCheckThread(); };

    // ----- launcher thread and version check (orvmain_version_check.cpp)
    // The desktop's default program for a file or web address (run on a
    // launcher thread; touches nothing of the window).
    static void ShellOpen(const std::string& path);
    // A second, independent copy of the program file (on a launcher thread).
    static void StartProgramCopy(const std::string& path);
    // Fetches the version file with the window's HTTP component on the GUI
    // thread: true with the reply's text when it announces a newer version;
    // throws when the fetch fails or the reply does not begin with a date.
    bool CheckForNewVersion(std::string& text);
    // The start-up check, run on the version-check thread with an HTTP
    // component of its own: the text of a newer version, or nothing
    // (every failure is silent).
    static std::optional<std::string> VersionCheckThreadProc();
    // The HTTP component's transfer event: the reply text grows.
    void httpTransfer(TnetHTTP* sender, int direction, int bytesTransferred, const std::string& text);
    // The start-up check's thread runs.
    bool VersionCheckRunning() const;
    bool NewerVersionFound() const { return newerVersion_; }
    const std::string& NewerVersionText() const { return newerVersionText_; }

    // The four logs.
    terrorlog DebugLog, ErrorLog, AlarmLog, EventLog;

    // ----- controls
    gui::TImageList ImageList1{24, 24};
    gui::TMainMenu MainMenu1;
    gui::TMenuItem* File1 = nullptr;
    gui::TMenuItem* Preferences1 = nullptr;
    gui::TMenuItem* Captions1 = nullptr;
    gui::TMenuItem* Print2 = nullptr;
    gui::TMenuItem* Printselectedpictures1 = nullptr;
    gui::TMenuItem* PageSetup1 = nullptr;
    gui::TMenuItem* PrinterSetup1 = nullptr;
    gui::TMenuItem* PrintStatus1 = nullptr;
    gui::TMenuItem* Sendcurrentpagetoprinter1 = nullptr;
    gui::TMenuItem* CancelPrinting1 = nullptr;
    gui::TMenuItem* LogOffAdministrator1 = nullptr;
    gui::TMenuItem* Exit1 = nullptr;
    gui::TMenuItem* View1 = nullptr;
    gui::TMenuItem* OverallFramesPerSecOFPS1 = nullptr;
    gui::TMenuItem* ShowMainPanel1 = nullptr;
    gui::TMenuItem* ShowThumbnails1 = nullptr;
    gui::TMenuItem* SelectThumbnailSize1 = nullptr;
    gui::TMenuItem* Cameras1 = nullptr;
    gui::TMenuItem* StartAllCameras1 = nullptr; // F3
    gui::TMenuItem* StopAllCameras1 = nullptr;  // F4
    gui::TMenuItem* EnableAlarms1 = nullptr;
    gui::TMenuItem* DisableAlarms1 = nullptr;
    gui::TMenuItem* IgnoreCurrentCamera1 = nullptr;
    gui::TMenuItem* ShowAllIgnoredCameras1 = nullptr;
    gui::TMenuItem* OpenCameraHomepage1 = nullptr;  // Ctrl+P
    gui::TMenuItem* OpenCameraAdminPage1 = nullptr; // Ctrl+B
    gui::TMenuItem* Tools1 = nullptr;               // hidden
    gui::TMenuItem* Viewerrorlog1 = nullptr;        // Ctrl+E
    gui::TMenuItem* Deleteerrorlog1 = nullptr;
    gui::TMenuItem* StatusLEDColors1 = nullptr;     // hidden
    gui::TMenuItem* Help1 = nullptr;
    gui::TMenuItem* Contents1 = nullptr; // F1
    gui::TMenuItem* Checkfornewversion1 = nullptr;
    gui::TMenuItem* JoinMailingList1 = nullptr;
    gui::TMenuItem* Leavemailinglist1 = nullptr;
    gui::TMenuItem* Sendusacomment1 = nullptr;
    gui::TMenuItem* NewRemoteControlWindow1 = nullptr;
    gui::TMenuItem* About1 = nullptr;

    // The thumbnail grid's menu (a right click on a camera).
    gui::TPopupMenu ThumbnailPopup;
    gui::TMenuItem* StartSelectedCameras1 = nullptr;
    gui::TMenuItem* StopSelectedCameras1 = nullptr;
    gui::TMenuItem* SelectAll1 = nullptr;
    gui::TMenuItem* SelectNone1 = nullptr;
    gui::TMenuItem* InvertSelection1 = nullptr;
    gui::TMenuItem* EditCurrentCamera1 = nullptr;
    gui::TMenuItem* EditAlarmsforCurrentCamera1 = nullptr;
    gui::TMenuItem* CopyPicturetoClipboard1 = nullptr;
    // The recordings grid's menu.
    gui::TPopupMenu RecordingsPopup;
    gui::TMenuItem* Properties1 = nullptr;
    gui::TMenuItem* OpenFileinMJPEGViewer1 = nullptr;
    gui::TMenuItem* DeleteSelectedDiskPictures1 = nullptr;

    gui::TToolBar* ToolBar1 = nullptr; // host commands
    gui::TToolButton* ToolButton4 = nullptr;   // Connect
    gui::TToolButton* configbtn = nullptr;     // Configure
    gui::TToolButton* allmonbtn = nullptr;     // Monitoring Off / ON
    gui::TToolButton* alarmbtn = nullptr;      // Alarms
    gui::TToolButton* ToolButton1 = nullptr;   // Timer
    gui::TToolButton* ToolButton8 = nullptr;   // Start All
    gui::TToolButton* ToolButton9 = nullptr;   // Stop All
    gui::TToolButton* enhancebtn = nullptr;    // image enhancer
    gui::TToolButton* ToolButton22 = nullptr;  // camera homepage
    gui::TToolButton* ToolButton25 = nullptr;  // camera config page
    gui::TToolButton* udbutton = nullptr;      // user-defined controls
    gui::TToolButton* ptzbtn = nullptr;        // pan/tilt/zoom
    gui::TToolButton* Button2 = nullptr;       // camera bar (hidden)
    gui::TToolButton* logoffbtn = nullptr;     // Log Off (hidden)

    gui::TToolBar* ToolBar2 = nullptr; // the current camera
    gui::TToolButton* stopbtn = nullptr;       // Camera Off
    gui::TToolButton* monbtn = nullptr;        // monitoring
    gui::TToolButton* motionbtn = nullptr;     // motion detection
    gui::TToolButton* recordbtn = nullptr;     // recording
    gui::TToolButton* moncambtn = nullptr;     // camera monitoring (polling)
    gui::TToolButton* patrolbtn = nullptr;     // patrol
    gui::TLabel* CameraNameLabel = nullptr;
    gui::TLabel* CameraStatusLabel = nullptr;
    gui::TLabel* OfpsLabel = nullptr;

    gui::TPanel* StatusPanel = nullptr;
    gui::TLabel* CentreLabel = nullptr;  // the camera's status text or picture address
    gui::TLabel* SizeLabel = nullptr;    // "Size w x h "
    gui::TLabel* ZoomModeLabel = nullptr;

    gui::TPanel* MainPanel = nullptr;
    gui::TPageControl* PageControl2 = nullptr;
    gui::TTabSheet* SinglePictureSheet = nullptr;
    gui::TTabSheet* QuadSheet = nullptr;
    gui::TTabSheet* RecordingsSheet = nullptr;
    gui::TScrollBox* ScrollBox1 = nullptr;
    gui::TImage* Image1 = nullptr;
    gui::TBevel* Bevel1 = nullptr; // inner
    gui::TBevel* Bevel2 = nullptr; // outer
    gui::TSpeedButton* SpeedButton33 = nullptr;
    gui::TSpeedButton* SpeedButton34 = nullptr;
    gui::TSpeedButton* SpeedButton35 = nullptr;
    gui::TSpeedButton* SpeedButton36 = nullptr;
    gui::TSpeedButton* SpeedButton1 = nullptr;
    gui::TDrawGrid* DrawGrid13 = nullptr;
    gui::TCheckBox* rotatecheckbox = nullptr;
    gui::TSpinEdit* rotatespin = nullptr;
    gui::TDrawGrid* DrawGrid12 = nullptr; // recordings
    gui::TLabel* RecordingsLabel = nullptr;

    gui::TPageControl* pagecontrol1 = nullptr;
    gui::TTabSheet* CamerasSheet = nullptr;
    gui::TDrawGrid* DrawGrid11 = nullptr;
    gui::TButton* thumbsizebtn = nullptr; // "Change Thumbnail Size"
    gui::TSplitter* Splitter1 = nullptr;

    TTimer starttimer, resizetimer, autorotatetimer, autotunetimer, Timer4, stopbtntimer, kicktimer;
    TnetFTP ftp; // carried with its defaults; nothing drives it

private:
    void buildMenus();
    void buildThumbnailMenus();
    void wireCommands();
    void buildToolBars();
    void buildPages();
    void wireEvents();
    // Asks for a password when required and the remembered one opens nothing.
    void confirmPassword(bool required);
    void showLogOffControls(bool visible);
    // The command layer's common steps: the last shift state cleared; a
    // check-style button put back when its command does not go ahead (a
    // failed password check; a host-wide command while another waits).
    void beginCommand();
    void runToggle(gui::TToolButton* button, bool hostCommand, const std::function<void()>& command);
    // True when a host-wide command still waits (another one is ignored).
    bool hostCommandWaits() const;
    // The shown camera that is current, or null.
    tremotewebcam* currentCamera() const { return shownCamera(currentCamera_); }
    void setAlarmsShown(bool on);
    void setTimerShown(bool on);
    // One extra-function or pan/tilt/zoom request (the busy flag, cursor and
    // failure message of all three).
    void sendCameraFunction(const std::function<void(tremotewebcam&)>& send);
    // The two panels, wired to this window (the current camera, the sends,
    // the button a closed panel releases).
    Tuserdefined& userDefinedPanel();
    Tptzctl& ptzPanel();
    // SelectCamera's part: the new camera's functions handed over, the
    // pan/tilt/zoom panel set up again for it when shown.
    void showCameraInPanels(const tremotewebcam& camera);
    void openCameraLink(const std::string& url);
    // The Preferences dialog on the window's records at a page; the manager
    // is replaced when the host address changed and replaceManager is set.
    void runPreferences(int page, bool replaceManager);
    // What a dialog's OK changed is written at once (and again at close), so
    // that a crash or a kill does not lose it: the records named, in the
    // order the close writes them.
    enum SettingsRecord : unsigned {
        kConfigRecord = 1,
        kFtpSettingsRecord = 2,
        kExtra1Record = 4,
        kDiskManRecord = 8,
    };
    void writeSettingsNow(unsigned records);
    void replaceManager();
    // The camera bar: creating and releasing the form (its own helpers).
    void openCameraBar();
    void forgetCameraBar();
    // What the bar asks of the window (QuickBarHost).
    void QuickBarStartAll() override;
    void QuickBarStopAll() override;
    void QuickBarRestore() override;
    void QuickBarClosed() override;
    void QuickBarExit() override;
    void QuickBarShowMain() override;
    void QuickBarShiftState(gui::TShiftState shift) override;
    // The recordings grid's part: the file list shown, the recording picked.
    void showRecordingFiles();
    std::string selectedRecording() const;
    // Init's steps for the recordings grid: the browser on DrawGrid12, and
    // its events wired; the player closed at the close.
    void createRecordingsBrowser();
    void connectRecordingsBrowser();
    void closeRecordingPlayer();
    // Init's steps.
    void resetSessionState();
    // Reads the records and writes CONFIG, EXTRA and EXTRA1 back; a store
    // that cannot be read raises with the path and the reason, one that
    // cannot be written is reported once and the start goes on.
    void readSettings();
    void confirmStartupPasswordOrEnd();
    // Makes the picture printer on the print service's target, with EXTRA1's
    // rows and columns (1..6, else 1).
    void makePrinter();
    // At close: the page still being filled is printed, as the system's
    // printer does when it goes; a failure is reported.
    void sendOpenPage();
    void restoreWindowPlacement();
    // The stored normal size when it fits the screen, else the default centred.
    void placeNormalWindow();
    void chooseDataFolder();
    void applyThumbnailSize();
    // FormClose's steps, after the close-once check.
    void rememberWindowState();
    void writeSettingsAtClose();
    void releaseCameraBar();
    void releaseSessionObjects();
    // A settings write; its failure (with the path and the reason) is added.
    static void tryWrite(const std::function<void()>& write, std::vector<std::string>& failures);
    // Tells the user once per run that settings cannot be saved, and why.
    void reportUnsavedSettings(const std::vector<std::string>& failures);
    // Connect's steps (the Connect button: ToolButton4Click).
    void connectToHost();
    void disconnectFromHost();
    // The button's caption and picture for the state.
    void showConnectedState(bool connected);
    // The cameras of the list received: buttons on, polling as the settings say.
    void startCameras(tremotewebcammanager& manager);
    void setMonitoringShown(bool on);
    void setHostButtonsEnabled(bool enabled);
    void setConnectedButtonsEnabled(bool enabled);
    void showConnectFailure(const CommandOutcome& outcome);
    // A camera manager for this window's settings, reporting pictures here.
    ManagerPtr newCameraManager();
    bool pageActive(const gui::TTabSheet* sheet) const;
    tremotewebcam* shownCamera(int32_t number) const;
    gui::TColor lightColorOf(const tremotewebcam& camera) const;
    void invalidateQuadCellsOf(int32_t camera);
    void layoutPicture(const CurrentPicture& picture, uint8_t kind, bool offline, bool force);
    // layoutPicture's steps: the picture with its caption drawn on when
    // captions are on; the image area sized and centred in the box (empty);
    // the picture drawn into it (enhanced, banner, palette); the bevels.
    QImage captionedPicture(const CurrentPicture& picture) const;
    void resizePictureArea(QSize box, QSize size);
    void drawPicture(const QImage& shown, QSize size, bool offline);
    void placeBevels(QSize box, QSize size);
    std::unique_ptr<CurrentPicture> decodeCameraPicture(const tremotewebcam& camera);
    // True when pictures must be decoded at their own size to look as they do.
    bool picturesDrawnWhole() const;
    // Where a picture of this size is drawn on the single-picture page
    // (empty: at its own size or larger).
    QSize singlePicturePlace(QSize pictureSize) const;
    // Where a camera cell of this size draws its picture (empty: the cell
    // draws it at the picture's own size).
    QSize cellPicturePlace(const gui::TRect& cell, bool captioned) const;
    void showCameraPicture(int32_t camera);
    void reportCaptionError(const QString& message);

    std::unique_ptr<tregconfig> regconfig_;
    ManagerPtr manager_;
    std::string programFolder_;
    std::string dataFolder_;
    std::vector<std::string> recordingFiles_;
    std::unique_ptr<tdiskthumbmanager> diskThumbs_;
    std::vector<std::string> printList_; // kept sorted
    std::array<int32_t, 4> quadCameras_{1, 2, 3, 4};
    int zoomMode_ = -1;
    gui::TBitmap frameBitmaps_[2];
    bool newerVersion_ = false;
    std::string newerVersionText_;
    std::string rememberedPassword_;
    bool shownOnce_ = false;
    bool closedOnce_ = false;
    bool unsavedSettingsReported_ = false;
    bool connecting_ = false;
    bool connected_ = false;
    bool busy_ = false;
    bool startTimerFired_ = false;
    bool ptzPlaced_ = false;
    FrameRateMeter frameRate_;
    int16_t enhancerValue1_ = 3, enhancerValue2_ = 3;
    uint8_t enhancerOn_ = 0;
    int32_t currentCamera_ = 0;
    int32_t previousCamera_ = 0;
    std::unique_ptr<CurrentPicture> currentPicture_;
    uint8_t displayKind_ = 0;
    int32_t frameCounter_ = 0;
    int colorDepth_ = 24;
    gui::TShiftState lastShiftState_ = 0;
    std::unique_ptr<tacprinter> printer_;
    std::unique_ptr<PictureCaptioner> captioner_;
    QPointer<Tquickbar> cambar_;
    // The version check (orvmain_version_check.cpp): the window's own HTTP component
    // (made at its first use) with the reply text its transfer event fills,
    // and the start-up check's thread.
    void startVersionCheckThread();
    void stopVersionCheckThread();
    std::unique_ptr<TnetHTTP> http_;
    std::string httpReply_;
    std::unique_ptr<VersionCheckThread> versionCheck_;
};

} // namespace orv
