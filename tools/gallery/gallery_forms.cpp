// The gallery's table: one line per form. Each lambda fills the form with
// sample data and runs it (a modal Execute is pictured and cancelled) or
// grabs it (s.Grab) when the form is shown without ShowModal.
#include "gallery.h"

#include "app/acprinter.h"
#include "app/dialogs/aboutbox.h"
#include "app/dialogs/addheadedit.h"
#include "app/dialogs/alarm_schedule.h"
#include "app/dialogs/alarmedit.h"
#include "app/dialogs/checknew.h"
#include "app/dialogs/createdirdlg.h"
#include "app/dialogs/defcamtype.h"
#include "app/dialogs/extraedit.h"
#include "app/dialogs/ftpsettingdlg.h"
#include "app/dialogs/getperiod.h"
#include "app/dialogs/getpwstring.h"
#include "app/dialogs/globalsave.h"
#include "app/dialogs/imageproc.h"
#include "app/dialogs/joinmail.h"
#include "app/dialogs/ledcolors.h"
#include "app/dialogs/loadprog.h"
#include "app/dialogs/maskedit.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/mjpproperties.h"
#include "app/dialogs/motionsettings.h"
#include "app/dialogs/pagesetup.h"
#include "app/dialogs/patrol_schedule_edit.h"
#include "app/dialogs/percamftpdlg.h"
#include "app/dialogs/preferences.h"
#include "app/dialogs/printstatus.h"
#include "app/dialogs/progress.h"
#include "app/dialogs/ptz.h"
#include "app/dialogs/ptzctl.h"
#include "app/dialogs/quenseldir.h"
#include "app/dialogs/schedule_edit.h"
#include "app/dialogs/selectwebcam.h"
#include "app/dialogs/selthumbsize.h"
#include "app/dialogs/showtextfile.h"
#include "app/dialogs/slistedit.h"
#include "app/dialogs/splash1.h"
#include "app/dialogs/userdefined.h"
#include "app/dialogs/waitdownload.h"
#include "app/form_registry.h"
#include "app/dialogs/quickbar.h"
#include "app/main/orvmain.h"
#include "fakes/fake_camera_host.h"
#include "media/avi_compression_form.h"
#include "platform/jpeg/jpeg_codec.h"
#include "remote/cameras/camera_type_file.h"
#include "remote/cameras/camera_types.h"
#include "remote/cameras/webcam_manager.h"
#include "remote/captions/global_caption_record.h"
#include "remote/protocol/request_codes.h"
#include "remote/settings/host_file_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

namespace orvgallery {

namespace {
// Returns the form the registry holds rather than a new one, so sample data set here stays on that
// object until orvrc-gallery calls DestroyAll.
template <class F> F& Form() { return orv::FormRegistry::Instance().Get<F>(); }

// Two hosts in hosts.dat and a caption in globcap.dat.
void SampleHostsAndCaption(GallerySample& s)
{
    // The second host sets no user name or password, so those fields keep the record's defaults.
    std::vector<orv::HostFileRecord> hosts(2);
    hosts[0].SetHostName("Front Office");
    hosts[0].SetAddress("192.168.0.20");
    hosts[0].SetPort(8888);
    hosts[0].SetUserName("operator");
    hosts[0].SetPassword("secret");
    hosts[1].SetHostName("Warehouse");
    hosts[1].SetAddress("cams.warehouse.invalid");
    hosts[1].SetPort(9000);
    // The file goes to File(), that is the current folder, which orvrc-gallery makes the scratch
    // program folder.
    orv::SaveHostFile(s.File(orv::HostFileName), hosts);
    orv::GlobalCaptionRecord caption;
    caption.SetCaptionsOn(true);
    caption.SetCaptionTemplate("<CAMNAME> <SHORTDATE> <LONGTIME>");
    caption.SetFontName("Arial");
    caption.SetFontSize(12);
    caption.SetFontColor(0x00FFFFFF);
    caption.SetBackgroundColor(0x00800000);
    orv::SaveGlobalCaptionRecord(s.File(orv::GlobalCaptionFileName), caption);
}
// A few lines of an error log.
std::string SampleLog(GallerySample& s)
{
    // The lines end in CRLF. The caller gets the full path for the viewer.
    s.WriteFile("errors.txt", "15/03/2023 11:58:02 Cam002: Communications timeout\r\n"
                              "15/03/2023 11:58:07 Cam002: Connect failure\r\n"
                              "15/03/2023 11:59:40 Cam002: back on line\r\n");
    return s.File("errors.txt");
}

// The print status of a page of 2 x 3 with two pictures placed.
void SamplePrintStatus()
{
    // The printer renders into an image target, so nothing reaches a real printer.
    orv::tacprinter printer(std::make_unique<orv::gui::ImagePrintTarget>());
    printer.SetRows(2);
    printer.SetColumns(3);
    // Two pictures on a 2 x 3 page fill two of the six cells and leave four empty.
    printer.AddPicture(GallerySample::Picture(320, 240), "");
    printer.AddPicture(GallerySample::Picture(320, 240), "");
    // Execute runs modally, so the runModal service pictures it and answers Cancel.
    Form<orv::Tprintstatus>().Execute(printer);
}

// A folder with two subfolders for the folder picker.
std::string SampleFolder(GallerySample& s)
{
    // mkpath also creates "pictures" itself, so the picker gets a parent with two children.
    QDir(QString::fromStdString(s.Home())).mkpath("pictures/2023-03-14");
    QDir(QString::fromStdString(s.Home())).mkpath("pictures/2023-03-15");
    return s.File("pictures");
}

// A pan/tilt camera type with two extra functions.
orv::CameraTypeRecord SampleCameraType()
{
    using L = orv::CameraTypeLayout;
    orv::CameraTypeRecord r;
    r.SetText(L::TypeName, "Acme PTZ 200");
    r.SetText(L::SnapshotUrl, "/cgi-bin/snapshot.jpg");
    r.SetText(L::HomepageUrl, "/index.html");
    r.SetText(L::PanLeftUrl, "/cgi-bin/ptz?move=left");
    r.SetText(L::PanRightUrl, "/cgi-bin/ptz?move=right");
    r.SetText(L::ZoomInUrl, "/cgi-bin/ptz?zoom=in");
    r.SetText(L::PresetUrl, "/cgi-bin/ptz?preset=");
    // Functions 1 and 2 are set; every other entry of the table keeps its default.
    r.SetPresetCount(4);
    orv::UserFunctionTable functions;
    functions.SetEntry(1, {true, "Light", "Switch the lamp on", false, "/cgi-bin/io?out1=on"});
    functions.SetEntry(2, {true, "Setup", "The camera's own setup page", true, "/setup.html"});
    r.SetFunctions(functions);
    return r;
}

void FillCameraTypeEditor(orv::Tdefcamtype& f)
{
    // The editor's fields are set one by one because its Execute takes no record. Only the name,
    // snapshot and homepage texts come from the sample type.
    const orv::CameraTypeRecord r = SampleCameraType();
    f.TypeNameEdit->SetText(r.Name());
    f.SnapshotUrlEdit->SetText(r.Text(orv::CameraTypeLayout::SnapshotUrl));
    f.HomepageUrlEdit->SetText(r.Text(orv::CameraTypeLayout::HomepageUrl));
    f.VariableSizeCheck->SetChecked(true);
    f.SmallSizeUrlEdit->SetText("/cgi-bin/snapshot.jpg?size=small");
    // Index 1 picks the combo's second item.
    f.ProtocolCombo->SetItemIndex(1);
}

// Recordings on the Recordings page: three hours of a day and a name that
// is no date, the second one selected. The grid is laid out for the width
// it has on the shown window, as when the user picks the page.
void SampleRecordings(orv::Torvmain& f)
{
    // The page is made active before show so the window first appears on it.
    f.PageControl2->SetActivePage(f.RecordingsSheet);
    f.show();
    // One round of events lays the shown window out before the files arrive, so the grid is sized
    // for its visible width.
    QCoreApplication::processEvents();
    f.RecordingsBrowser()->SetFiles({"2023031509.MJPG", "2023031510.MJPG", "2023031511.MJPG", "gate-camera.mjpg"});
    // The index is zero-based, so 1 selects the second name.
    f.RecordingsBrowser()->SetCurrent(1);
    // The count label is written by hand to match the four names given above.
    f.RecordingsLabel->SetCaption(" 4 files");
}

// The player on the simulated host's recording, at its first frame, with a
// caption.
void SamplePlayer(GallerySample& s)
{
    orvfake::FakeCameraHost host;
    host.setPictureSource(orvfake::MovingPictures(QSize(320, 240)));
    // The generated recording is what the player opens below.
    host.addGeneratedRecording(1, "2023031511.MJPG", 5);
    host.start();
    // The config is pointed at the fake host's loopback port. GallerySample is made afresh for
    // each entry, so this change does not leak into other forms.
    s.Config.SetHostAddress("127.0.0.1");
    s.Config.SetHostPort(host.port());
    s.Config.SetUserName("admin");
    orv::ManagerPtr manager = orv::tremotewebcammanager::Create(s.File("data"), s.Config, s.Extra1, {});
    // Both steps must succeed before LoadCameraList. The exception is caught by orvrc-gallery's
    // loop, which counts it as a failure.
    if (manager->Login() != orv::StatusSuccess || manager->FetchCameraDefs() != orv::StatusSuccess)
        throw std::runtime_error("the simulated host does not answer");
    manager->LoadCameraList();
    orv::GlobalCaptionRecord caption;
    caption.SetCaptionsOn(true);
    caption.SetCaptionTemplate("<CAMNAME> <SHORTDATE> <LONGTIME>");
    caption.SetFontName("Arial");
    caption.SetFontSize(10);
    caption.SetFontColor(0x00FFFFFF);
    caption.SetBackgroundColor(0x00800000);
    auto& player = Form<orv::Tmjpegplayer>();
    // The caption record is a local, while the player form lives on in the registry.
    player.SetCaptionSettings(&caption);
    player.resize(560, 520);
    player.Open(*manager, {"2023031510.MJPG", "2023031511.MJPG"}, false, false, 0, 1, 1);
    // The pointer to the local caption is cleared before the caption goes out of scope at return.
    player.SetCaptionSettings(nullptr);
}

// The PTZ panel for a camera of the sample type, saved and loaded as the
// camera manager loads types.
void ShowPtzPanel(GallerySample& s)
{
    // This is static because the CameraTypes lambda below returns its address and the form keeps
    // that lambda after this function returns. A local list would be destroyed and leave the form
    // pointing at nothing.
    static orv::CameraTypeList types;
    const orv::CameraTypeRecord type = SampleCameraType();
    // The type file is written into the program folder first, so Load finds it there by the name
    // CameraTypeFileName gives.
    orv::WriteCameraTypeFile(s.File(orv::CameraTypeFileName(type.Name())), type);
    types.Load(s.Home());
    auto& f = Form<orv::Tptzctl>();
    // The name is captured by value, so the lambda stays usable after `type` is gone.
    f.CurrentCameraType = [name = type.Name()] { return std::optional<std::string>(name); };
    f.CameraTypes = [] { return &types; };
    f.show();
    // The form is already visible, so Grab leaves it shown; the hide after it closes it.
    s.Grab(f);
    f.hide();
}

// This list is passed to the webcam picker's Execute, which starts with an empty choice.
const std::vector<orv::WebcamListEntry> kSampleWebcams = {
    {"Harbour", "http://cams.example.invalid/harbour.jpg", "http://example.invalid/harbour"},
    {"Market Square", "http://town.invalid/square.jpg", "http://town.invalid/"},
};

// A week on a schedule grid: `night` from 00:00 to 07:00 and 19:00 to
// 24:00, `day` in between on weekdays, `weekend` all Saturday and Sunday.
void SamplePattern(orv::TScheduleGrid& grid, const char* night, const char* day, const char* weekend)
{
    // Each call selects a rectangle of cells and writes the letter into every selected cell.
    const auto fill = [&](int left, int top, int right, int bottom, const char* letter) {
        grid.SetSelection({left, top, right, bottom});
        grid.FillSelection(letter);
    };
    // Columns are half-hour slots: column c covers (c-1)*30 to c*30 minutes. Column 14 therefore
    // ends at 07:00, 15 to 38 cover 07:00 to 19:00, and 39 to 48 cover 19:00 to 24:00. Rows 1 to 5
    // take the weekday letters.
    fill(1, 1, 14, 5, night);
    fill(15, 1, 38, 5, day);
    fill(39, 1, 48, 5, night);
    // Rows 6 and 7 take the weekend letter across all 48 slots.
    fill(1, 6, 48, 7, weekend);
    // The last selection leaves the second row's day span highlighted in the picture.
    grid.SetSelection({15, 2, 38, 2});
}

// A schedule editor as it shows after the user filled its grid.
template <class F> void ShowSchedule(GallerySample& s, const char* night, const char* day, const char* weekend)
{
    F& f = Form<F>();
    f.show(); // writes the headings and blanks the cells
    SamplePattern(*f.StringGrid1, night, day, weekend);
    // Only editors with a NameEdit get a name; the requires test keeps this compiling for the
    // others.
    if constexpr (requires { f.NameEdit; })
        f.NameEdit->SetText("Office hours");
    s.Grab(f);
    // Grab leaves a form visible if it already was, so each caller hides its own form.
    f.hide();
}

// A last picture and a mask over its lower third.
void SampleMask(GallerySample& s)
{
    // The picture is written at JPEG quality 90 and is what Execute opens as the last picture.
    orv::SaveJpegFile(GallerySample::Picture(640, 480), 90, s.File("lastpic.jpg"));
    // The mask is sized by the editor's own constants, so it matches what the editor expects.
    QImage mask(orv::Tmaskedit::kWidth, orv::Tmaskedit::kHeight, orv::kBitmapFormat);
    mask.fill(Qt::white);
    // Each QPainter is a temporary that ends at its semicolon. Its painting is therefore finished
    // before the next rectangle and before save.
    QPainter(&mask).fillRect(QRect(0, 160, 320, 80), QColor(255, 0, 0));
    QPainter(&mask).fillRect(QRect(250, 20, 50, 40), QColor(255, 0, 0));
    // The mask is written as BMP under the editor's file name in the program folder, which is the
    // folder Execute is given.
    mask.save(QString::fromStdString(s.File(orv::Tmaskedit::kMaskFileName)), "BMP");
}

} // namespace

const std::vector<GalleryEntry>& GalleryForms()
{
    // This table is static, so it is built once. Its `form` text is only what orvrc-gallery
    // matches FORM arguments against, while the picture names come from FormClassName. An entry
    // without s.Grab must reach a modal Execute for the runModal service to picture it.
    // orvrc-gallery counts an entry that takes no picture as a failure.
    static const std::vector<GalleryEntry> forms = {
        {"Torvmain", [](GallerySample& s) { auto& f = Form<orv::Torvmain>(); f.Init(); f.resize(900, 600); SampleRecordings(f); s.Grab(f, f.PageControl2); }},
        {"Tsplash1", [](GallerySample& s) { s.Grab(Form<orv::Tsplash1>()); }},
        {"Tselthumbsize", [](GallerySample&) { int w, h; Form<orv::Tselthumbsize>().Execute(GallerySample::Picture(320, 240), "Cam001", w, h); }},
        {"Tgetpwstring", [](GallerySample&) { Form<orv::Tgetpwstring>().AskPassword("Enter Password"); }},
        {"Tquickbar", [](GallerySample& s) { GalleryBarHost h; auto* bar = orv::gui::CreateForm<orv::Tquickbar>(h); s.Grab(*bar); delete bar; }},
        {"Tledcolors", [](GallerySample& s) { auto& f = Form<orv::Tledcolors>(); f.show(); s.Grab(f); f.hide(); }},
        {"TAviCompressionForm", [](GallerySample&) {
            // Unlike the registry forms, this one is owned by unique_ptr and deleted when the
            // lambda returns.
            std::unique_ptr<orv::media::TAviCompressionForm> f(orv::gui::CreateForm<orv::media::TAviCompressionForm>());
            orv::avi::CompressOptions options;
            options.handler = orv::avi::kHandlerMotionJpeg;
            options.quality = 7500;
            f->Execute(options);
        }},
        {"TPreferences", [](GallerySample& s) { SampleHostsAndCaption(s); Form<orv::TPreferences>().Execute(s.Config, s.Extra1, s.DiskMan, 0); }},
        {"Tshowtextfile", [](GallerySample& s) { Form<orv::Tshowtextfile>().Execute(SampleLog(s), "Error Log"); }},
        {"tquenseldir", [](GallerySample& s) { std::string f = SampleFolder(s); Form<orv::tquenseldir>().Execute(f); }},
        {"Tcreatedirdlg", [](GallerySample& s) { std::string f = SampleFolder(s); Form<orv::Tcreatedirdlg>().Execute(f); }},
        {"Timageproc", [](GallerySample& s) { static int16_t c = 3, d = 12; auto& f = Form<orv::Timageproc>(); f.Setup(c, d); s.Grab(f); }},
        {"Tmjpegplayer", [](GallerySample& s) { SamplePlayer(s); }},
        {"Tprogress", [](GallerySample& s) { auto& f = Form<orv::Tprogress>(); f.Reset("Extracting JPEGs from MJPEG file"); f.Label1->SetCaption("Extracting File 12"); f.ProgressBar1->SetPosition(40); s.Grab(f); }},
        {"Tmjpproperties", [](GallerySample& s) { s.WriteFile("2023031511.MJPG", QByteArray(734003, 'x')); Form<orv::Tmjpproperties>().Execute("2023031511.MJPG"); }},
        {"TAboutBox", [](GallerySample&) { Form<orv::TAboutBox>().Execute(); }},
        {"Tchecknew", [](GallerySample& s) { auto& f = Form<orv::Tchecknew>(); f.CheckForNewVersion = [](std::string& t) { t = "20230401 Version 2.1: faster pictures"; return true; }; f.Execute("Z20050620"); s.Grab(f); f.hide(); }},
        {"Tjoinmail", [](GallerySample&) { Form<orv::Tjoinmail>().Execute(orv::Tjoinmail::JoinList); }},
        {"Tslistedit", [](GallerySample&) { std::vector<std::string> c{"Harbour", "Beach"}, a{"Market Square"}; Form<orv::Tslistedit>().Execute(c, a); }},
        {"Tselectwebcam", [](GallerySample&) { std::vector<int> chosen; Form<orv::Tselectwebcam>().Execute(kSampleWebcams, chosen); }},
        {"Twaitdownload", [](GallerySample& s) { s.Grab(Form<orv::Twaitdownload>()); }},
        {"Tloadprog", [](GallerySample& s) { auto& f = Form<orv::Tloadprog>(); f.StatusLabel->SetCaption("Harbour"); f.ProgressBar1->SetPosition(40); s.Grab(f); }},
        {"Taddheadedit", [](GallerySample&) { std::string h = "Accept: image/jpeg"; Form<orv::Taddheadedit>().Execute(h); }},
        {"TGlobalsave", [](GallerySample& s) { s.Grab(Form<orv::TGlobalsave>()); }},
        {"Tmotionsettings", [](GallerySample& s) { s.Grab(Form<orv::Tmotionsettings>()); }},
        {"Tschedule_edit", [](GallerySample& s) { ShowSchedule<orv::Tschedule_edit>(s, "M", "R", "O"); }},
        {"Tpatrol_schedule_edit", [](GallerySample& s) { ShowSchedule<orv::Tpatrol_schedule_edit>(s, "1", "P", "3"); }},
        {"Talarm_schedule", [](GallerySample& s) { ShowSchedule<orv::Talarm_schedule>(s, "A", "E", "L"); }},
        {"Tftpsettingdlg", [](GallerySample&) { orv::FtpSettingsRecord r; r.SetRemoteHost("ftp.example.invalid"); r.SetUserName("camera"); r.SetPassword("secret"); r.SetRemotePath("/pictures"); r.SetAlarmRemotePath("/alarms"); r.SetUsePassiveMode(true); Form<orv::Tftpsettingdlg>().Execute(r); }},
        {"Tpercamftpdlg", [](GallerySample&) { auto& f = Form<orv::Tpercamftpdlg>(); f.AlarmSendCheck->SetChecked(true); f.RegularSendCheck->SetChecked(true); f.RegularFixedRadio->SetChecked(true); f.RegularFileEdit->SetText("latest.jpg"); f.Execute(); }},
        {"Talarmedit", [](GallerySample&) { auto& f = Form<orv::Talarmedit>(); f.LogCheck->SetChecked(true); f.WavCheck->SetChecked(true); f.WavEdit->SetText("/usr/share/sounds/alsa/Front_Center.wav"); f.EmailCheck->SetChecked(true); f.EmailEdit->SetText("guard@example.invalid"); f.AttachCheck->SetChecked(true); f.RateSpin->SetValue(5); f.FilterCheck->SetChecked(true); f.FilterSpin->SetValue(3); f.Execute(orv::AlarmSettingsRecord()); }},
        {"Tmaskedit", [](GallerySample& s) { SampleMask(s); Form<orv::Tmaskedit>().Execute(s.Home(), s.File("lastpic.jpg"), false); }},
        {"Tdefcamtype", [](GallerySample&) { auto& f = Form<orv::Tdefcamtype>(); FillCameraTypeEditor(f); f.Execute(); }},
        {"Textraedit", [](GallerySample&) { auto t = SampleCameraType().Functions(); Form<orv::Textraedit>().Execute(t); }},
        {"Tptz", [](GallerySample&) { auto r = SampleCameraType(); Form<orv::Tptz>().Execute(r); }},
        {"Tpagesetup", [](GallerySample&) { int32_t rows = 2, columns = 3; Form<orv::Tpagesetup>().Execute(rows, columns); }},
        {"Tprintstatus", [](GallerySample&) { SamplePrintStatus(); }},
        {"Tgetperiod", [](GallerySample&) { double start = 45000 + 14 / 24.0, end = start + 1 / 24.0 - 1 / 86400.0; Form<orv::Tgetperiod>().Execute(start, end); }},
        {"Tptzctl", [](GallerySample& s) { ShowPtzPanel(s); }},
        {"Tuserdefined", [](GallerySample& s) { auto& f = Form<orv::Tuserdefined>(); f.Setup(SampleCameraType().Functions()); f.show(); s.Grab(f); f.hide(); }},
    };
    // Every call returns the same vector.
    return forms;
}

} // namespace orvgallery
