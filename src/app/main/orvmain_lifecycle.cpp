// The main window's life: creation (frame bitmaps, logs, the start line),
// Init (settings records, start-up password, window placement, data folder,
// camera manager, grid sizes), the first showing, the start timer and the
// shut-down that writes the settings back.
#include "app/dialogs/mjpegplayer.h"
#include "app/form_registry.h"
#include "platform/files/long_path.h"
#include "app/picture_geometry.h"
#include "app/main/orvmain.h"
#include "app/main/window_placement.h"
#include "platform/application.h"
#include "gui/services.h"
#include "platform/files/path_text.h"
#include "platform/program_folder.h"
#include "platform/text/day_count.h"
#include "remote/messages/messages.h"
#include "platform/files/join_path.h"
#include "remote/settings/registry_key_setting.h"

#include <QDate>
#include <QDir>
#include <QScreen>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace orv {

using namespace gui;

namespace {

const char* const kInitError2 = "Init Error #2  -- please write down the next message and contact Quendral";
const char* const kInitError3 = "Init Error #3 -- please write down the next message and contact Quendral";
const char* const kInitError6 = "Init Error #6 -- please write down the next message and contact Quendral";
const char* const kFewColoursWarning =
    "The System is running with 256 or fewer colors. Orvalen will perform all image manipulation in 24-bit "
    "color. However it will be unable to display all these colors and some screen corruption will occur.";

// The start of the one report of a settings store that cannot be written.
const char* const kSettingsNotSaved = "Settings cannot be saved:";

// The text of a settings error with the path and the reason.
std::string SettingsErrorText(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const SettingsStoreError*>(&e))
        return std::string(store->what()) + ": " + store->detail();
    return e.what();
}

std::string WithTrailingSlash(std::string folder)
{
    if (!EndsWithSeparator(folder))
        folder += '/';
    return folder;
}

// The short date and time texts of the system's locale for a day count.
std::pair<std::string, std::string> ShortDateAndTime(double dayCount)
{
    const QDateTime when = DateTimeFromDayCount(dayCount).value_or(QDateTime());
    const QLocale locale = QLocale::system();
    return {locale.toString(when.date(), QLocale::ShortFormat).toStdString(),
            locale.toString(when.time(), QLocale::ShortFormat).toStdString()};
}

// Runs a step; on an exception shows the step's message and lets it go on.
template <class F> void Step(const char* message, F&& step)
{
    try {
        step();
    } catch (...) {
        ShowMessage(message);
        throw;
    }
}

} // namespace

void Torvmain::BuildFrameBitmap(TBitmap& bitmap, TColor color)
{
    bitmap.SetSize(64, 64);
    TCanvas& c = bitmap.Canvas();
    const int w = bitmap.Width(), h = bitmap.Height();
    c.Brush.Color = color;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.FillRect(Rect(0, 0, w, h));
    c.Frame3D(Rect(2, 2, w - 2, h - 2), clBtnHighlight, clBtnShadow);
    c.Frame3D(Rect(4, 4, w - 5, 43), clBtnShadow, clBtnHighlight);
}

void Torvmain::FormCreate(QObject*)
{
    shownOnce_ = false;
    BuildFrameBitmap(frameBitmaps_[0], clBtnFace);
    BuildFrameBitmap(frameBitmaps_[1], clBtnShadow);
    // The logs live in the program folder, known before Init.
    programFolder_ = WithTrailingSlash(ProgramFolder());
    DebugLog.SetFileName(JoinPath(programFolder_, "debug.txt"));
    ErrorLog.SetFileName(JoinPath(programFolder_, "errors.txt"));
    AlarmLog.SetFileName(JoinPath(programFolder_, "alarms.txt"));
    EventLog.SetFileName(JoinPath(programFolder_, "events.txt"));
    AlarmLog.SetOn(true);
    EventLog.SetOn(true);
    const auto [date, time] = ShortDateAndTime(Now());
    EventLog.Add(LoadResString(msg::StartedAt) + date + " on " + time);
    DebugLog.SetOn(true);
    captioner_ = std::make_unique<PictureCaptioner>([this](const QString& m) { reportCaptionError(m); });
}

std::string Torvmain::ReadRegistryKeySetting() { return ReadRegistryKeyFromIni(); }

void Torvmain::Init()
{
    SetRegistryKeySetting(ReadRegistryKeySetting());
    resetSessionState();
    Step(LoadResString(msg::ErrorReadingRegistry).c_str(), [&] {
        readSettings();
        confirmStartupPasswordOrEnd();
        regconfig_->ReadDiskMan(DISKMAN);
        if (CONFIG.OverallFpsChecked())
            OverallFramesPerSecOFPS1->SetChecked(true);
    });
    Step(LoadResString(msg::ErrorStartingManager).c_str(), [&] {
        SetCurrentPicture();
        createRecordingsBrowser();
    });
    Step(LoadResString(msg::ErrorThumbHandler).c_str(), [&] { makePrinter(); });
    busy_ = false;
    Step(kInitError2, [&] { restoreWindowPlacement(); });
    chooseDataFolder();
    Step(kInitError3, [&] {
        connectRecordingsBrowser();
        zoomMode_ = kZoomFit;
    });
    // The camera manager, not connected yet.
    programFolder_ = WithTrailingSlash(ProgramFolder());
    manager_ = newCameraManager();
    UpdateGridRowCount();
    applyThumbnailSize();
    // No captions until the Preferences dialog saves caption settings.
    CaptionSettings = GlobalCaptionRecord();
    // A program that is ending starts no version check.
    if (!CONFIG.NoVersionCheck() && !Application::instance().terminated() && StartVersionCheck)
        StartVersionCheck();
}

void Torvmain::resetSessionState()
{
    newerVersion_ = false;
    newerVersionText_.clear();
    recordingFiles_.clear();
    quadCameras_ = {1, 2, 3, 4};
    enhancerValue1_ = 3;
    enhancerValue2_ = 3;
    enhancerOn_ = 0;
    busy_ = false;
    closedOnce_ = false;
    unsavedSettingsReported_ = false;
    SetHintHidePause(4000);
}

void Torvmain::readSettings()
{
    regconfig_ = std::make_unique<tregconfig>();
    std::vector<std::string> unsaved;
    try {
        // What a kill during an earlier save left behind goes; a store that
        // cannot be opened is reported by the reads below.
        regconfig_->RemoveLeftoverTemporaryFiles();
    } catch (const std::exception&) {
    }
    try {
        regconfig_->ReadConfig(CONFIG);
        tryWrite([&] { regconfig_->WriteConfig(CONFIG); }, unsaved);
        regconfig_->ReadExtra(EXTRA);
        regconfig_->ReadAlarmSettings(GALMSET);
        regconfig_->ReadExtra1(EXTRA1);
        regconfig_->ReadFtpSettings(FTPSETTINGS);
        regconfig_->ReadRacSettings(RACSETTINGS);
    } catch (const SettingsStoreError& e) {
        // A store that cannot be read at all: say where and why.
        throw std::runtime_error(SettingsErrorText(e));
    }
    tryWrite([&] { regconfig_->WriteExtra(EXTRA); }, unsaved);
    tryWrite([&] { regconfig_->WriteExtra1(EXTRA1); }, unsaved);
    // A store that cannot be written costs this session's changes, not the
    // session: start with what was read.
    reportUnsavedSettings(unsaved);
}

void Torvmain::tryWrite(const std::function<void()>& write, std::vector<std::string>& failures)
{
    try {
        write();
    } catch (const std::exception& e) {
        failures.push_back(SettingsErrorText(e));
    }
}

void Torvmain::reportUnsavedSettings(const std::vector<std::string>& failures)
{
    if (failures.empty() || unsavedSettingsReported_)
        return;
    unsavedSettingsReported_ = true;
    std::string text = kSettingsNotSaved;
    for (const std::string& failure : failures)
        text += "\n" + failure;
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

void Torvmain::confirmStartupPasswordOrEnd()
{
    try {
        ConfirmStartupPassword();
    } catch (const std::exception&) {
        ShowMessage(LoadResString(msg::IncorrectPasswordTerminating));
        Application::instance().terminate();
    }
}

void Torvmain::makePrinter()
{
    printer_ = std::make_unique<tacprinter>(NewPrintTarget());
    EXTRA1.ClampPrintLayout();
    printer_->SetRows(EXTRA1.PrintRows());
    printer_->SetColumns(EXTRA1.PrintColumns());
    printList_.clear();
    // The player prints on it and keeps its AVI frame rate in EXTRA1.
    if (auto* player = FormRegistry::Instance().Find<Tmjpegplayer>()) {
        player->SetPrinter(printer_.get());
        player->SetSettings(&EXTRA1);
    }
}

void Torvmain::restoreWindowPlacement()
{
    switch (EXTRA.WindowState()) {
    case ExtraRecord::kStateNormal:
        SetWindowState(TWindowState::wsNormal);
        placeNormalWindow();
        break;
    case ExtraRecord::kStateMinimised: SetWindowState(TWindowState::wsMinimized); break;
    case ExtraRecord::kStateMaximised: SetWindowState(TWindowState::wsMaximized); break;
    default: break;
    }
    PageControl2->SetActivePage(SinglePictureSheet);
    Docking().SetExtent(pagecontrol1, CONFIG.PanelWidth());
}

void Torvmain::placeNormalWindow()
{
    const ConfigRecord defaults;
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    const WindowPlacement place =
        PlaceNormalWindow(QSize(CONFIG.WindowWidth(), CONFIG.WindowHeight()),
                          QSize(defaults.WindowWidth(), defaults.WindowHeight()), available);
    resize(place.size);
    if (place.topLeft)
        move(*place.topLeft);
}

void Torvmain::chooseDataFolder()
{
    // The stored one when it exists, else the program's; a folder that
    // cannot be used leaves none.
    try {
        std::string folder = EXTRA.DataFolder();
        if (folder.empty() || !QDir(PathToQString(folder)).exists())
            folder = programFolder_;
        GetLongProgramPath(folder, 255);
        dataFolder_ = folder;
        if (!QDir::setCurrent(PathToQString(folder)))
            dataFolder_.clear();
        if (!dataFolder_.empty())
            dataFolder_ = WithTrailingSlash(dataFolder_);
        diskThumbs_->SetDataFolder(dataFolder_);
    } catch (const std::exception&) {
        dataFolder_.clear(); // no usable data folder: files are found from the current one
    }
}

void Torvmain::applyThumbnailSize()
{
    DISKMAN.ClampCellSize();
    DrawGrid11->SetDefaultColWidth(DISKMAN.CellWidth());
    DrawGrid11->SetDefaultRowHeight(DISKMAN.CellHeight());
}

void Torvmain::FormShow(QObject*)
{
    if (shownOnce_)
        return;
    shownOnce_ = true;
    try {
        colorDepth_ = Services().colorDepth();
    } catch (...) {
        // A screen that cannot tell its depth keeps the 24-bit default.
    }
    if (colorDepth_ <= 8)
        MessageDlg(kFewColoursWarning, TMsgDlgType::mtInformation, mbOK);
    Step(kInitError6, [&] {
        diskThumbs_->Active = true;
        Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    });
    starttimer.SetEnabled(true);
}

void Torvmain::starttimerTimer()
{
    starttimer.SetEnabled(false);
    startTimerFired_ = true;
    if (CONFIG.HostAddress().empty())
        ShowMessage(LoadResString(msg::ClickConfigureToDefineHost));
    if (CONFIG.AutoConnect())
        ToolButton4Click(ToolButton4);
}

void Torvmain::FormCloseQuery(QObject*, bool& canClose) { canClose = true; }

void Torvmain::FormClose(QObject*, TCloseAction&)
{
    // The start-up check ends here: what it found by now is announced.
    stopVersionCheckThread();
    if (newerVersion_)
        ShowMessage(LoadResString(msg::NewerVersionAvailableColon) + newerVersionText_ + "\n" +
                    LoadResString(msg::VisitWebSiteForNewVersion));
    autotunetimer.SetEnabled(false);
    ClearQuadCells();
    if (closedOnce_)
        return;
    closedOnce_ = true;
    closeRecordingPlayer();
    if (diskThumbs_)
        diskThumbs_->Stop = true; // the grid's work ends
    rememberWindowState();
    writeSettingsAtClose();
    releaseCameraBar();
    sendOpenPage();
    releaseSessionObjects();
}

void Torvmain::rememberWindowState()
{
    EXTRA1.SetAlarmsOffDown(alarmbtn->Down());
    EXTRA1.SetTimerOffDown(ToolButton1->Down());
    if (manager_)
        manager_->DeactivateAll();
    DISKMAN.SetTouchedFlag(true);
    switch (WindowState()) {
    case TWindowState::wsNormal:
        EXTRA.SetWindowState(ExtraRecord::kStateNormal);
        CONFIG.SetWindowWidth(width());
        CONFIG.SetWindowHeight(height());
        break;
    case TWindowState::wsMinimized: EXTRA.SetWindowState(ExtraRecord::kStateMinimised); break;
    case TWindowState::wsMaximized: EXTRA.SetWindowState(ExtraRecord::kStateMaximised); break;
    }
    CONFIG.SetPanelWidth(Docking().Extent(pagecontrol1));
}

void Torvmain::writeSettingsAtClose()
{
    // Closing is always allowed: a record that cannot be written is reported
    // and the others are still written, so one bad value never costs the
    // user the rest of this session's settings.
    if (!regconfig_)
        return;
    std::vector<std::string> unsaved;
    tryWrite([&] { regconfig_->WriteConfig(CONFIG); }, unsaved);
    tryWrite([&] { regconfig_->WriteExtra(EXTRA); }, unsaved);
    tryWrite([&] { regconfig_->WriteFtpSettings(FTPSETTINGS); }, unsaved);
    tryWrite([&] { regconfig_->WriteRacSettings(RACSETTINGS); }, unsaved);
    tryWrite([&] { regconfig_->WriteExtra1(EXTRA1); }, unsaved);
    tryWrite([&] { regconfig_->WriteDiskMan(DISKMAN); }, unsaved);
    reportUnsavedSettings(unsaved);
    regconfig_.reset();
}

void Torvmain::releaseSessionObjects()
{
    currentPicture_.reset();
    kicktimer.SetEnabled(false);
    manager_.reset(); // deferred by the manager itself while one of its waits runs
    DebugLog.SetOn(false);
    ErrorLog.SetOn(false);
    AlarmLog.SetOn(false);
    EventLog.SetOn(false);
}

void Torvmain::SetNewerVersion(const std::string& text)
{
    newerVersion_ = true;
    newerVersionText_ = text;
}

void Torvmain::SetEnhancer(int16_t value1, int16_t value2, bool on)
{
    enhancerValue1_ = value1;
    enhancerValue2_ = value2;
    enhancerOn_ = on ? 1 : 0;
    enhancebtn->SetDown(on);
}

} // namespace orv
