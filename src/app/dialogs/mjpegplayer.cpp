// The player's form, its opening and closing, and the frame commands.
#include "app/dialogs/mjpegplayer.h"

#include "app/dialogs/imageproc.h"
#include "app/dialogs/mjpegplayer_geometry.h"
#include "app/form_registry.h"
#include "gui/theme_icon.h"
#include "gui/window_place.h"
#include "remote/messages/messages.h"
#include "remote/recordings/recording_error.h"
#include "remote/recordings/remote_mjpeg_reader.h"

namespace orv {

using namespace gui;

Tmjpegplayer::Tmjpegplayer() = default;

Tmjpegplayer::~Tmjpegplayer()
{
    // The timer stops first, so no tick runs slidetimerTimer while the player is torn down.
    slidetimer.SetEnabled(false);
    // Freed with the program's forms, after every wait has ended.
    reader_.reset();
}

void Tmjpegplayer::BuildForm()
{
    setObjectName("mjpegplayer");
    SetCaption("MJPEG Player");
    setWindowFlag(Qt::Tool);
    resize(560, 520);
    buildMenus();

    // Docked bottom up: the panel, the tool bar, the position slider; the
    // picture's scroll box fills the rest.
    Panel1 = Named(new TPanel(this), "Panel1");
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    ftlabel = Named(new TLabel(Panel1), "ftlabel");
    PrevFileBtn = Named(new TSpeedButton(Panel1, "<"), "PrevFileBtn");
    PrevFileBtn->SetHint("Previous MJPEG File");
    NextFileBtn = Named(new TSpeedButton(Panel1, ">"), "NextFileBtn");
    NextFileBtn->SetHint("Next MJPEG File");
    MMSlider1 = Named(new media::TMMSlider(Panel1), "MMSlider1");
    // MMSlider1Change turns this 1..100 position, starting at 13, into the play interval.
    MMSlider1->SetRange(1, 100);
    MMSlider1->SetPosition(13);
    MMSlider1->SetHint(LoadResString(msg::PlayingSpeed));
    Panel1->Docking().Add(MMSlider1, TAlign::alRight, 200);
    Panel1->Docking().Add(NextFileBtn, TAlign::alRight, 28);
    Panel1->Docking().Add(PrevFileBtn, TAlign::alRight, 28);
    // The label, docked last with alClient, takes the width that the three right-docked controls
    // leave.
    Panel1->Docking().Add(ftlabel, TAlign::alClient);
    Docking().Add(Panel1, TAlign::alBottom, 40);

    buildToolBar();
    Docking().Add(ToolBar1, TAlign::alBottom);

    pslider = Named(new media::TMMSlider(this), "pslider");
    // When a drag ends, psliderTrackEnd passes this slider's position to the reader's SeekFrame.
    pslider->SetRange(0, 100);
    pslider->SetLineSize(2);
    Docking().Add(pslider, TAlign::alBottom, 40);

    ScrollBox1 = Named(new TScrollBox(this), "ScrollBox1");
    Bevel9 = Named(new TBevel(ScrollBox1->Client(), TBevelStyle::bsRaised), "Bevel9");
    Bevel8 = Named(new TBevel(ScrollBox1->Client(), TBevelStyle::bsLowered), "Bevel8");
    Image1 = Named(new TImage(ScrollBox1->Client()), "Image1");
    Image1->SetBounds(0, 0, 0, 0);
    // Its bitmap always covers it (SetBounds sizes both, and a frame is drawn
    // over all of it), so a frame's paint is the one copy of its pixels to
    // the window: nothing beneath it is painted first.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Bevel8->hide();
    Bevel9->hide();
    Docking().Add(ScrollBox1, TAlign::alClient);

    slidetimer.SetEnabled(false);
    // Both timers start off at 100 ms; Load then sets the play interval through MMSlider1Change.
    slidetimer.SetInterval(100);
    resizetimer.SetEnabled(false);
    resizetimer.SetInterval(100);
    captioner_ = std::make_unique<PictureCaptioner>();
    wireEvents();
}

void Tmjpegplayer::buildMenus()
{
    // Each item carries its member name, so that scripts find it by name.
    File1 = gui::Named(MainMenu1.Add("&File"), "File1");
    SaveCurrentFrame1 = gui::Named(File1->Add("Save Current Frame..."), "SaveCurrentFrame1");
    SaveCurrentFrame1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    CopyPicturetoClipboard1 = gui::Named(File1->Add("Copy Picture to Clipboard"), "CopyPicturetoClipboard1");
    CopyPicturetoClipboard1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_C));
    File1->AddSeparator();
    CloseMJPEGPlayer1 = gui::Named(File1->Add("Close MJPEG Player"), "CloseMJPEGPlayer1"); // no action of its own
    Tools1 = gui::Named(MainMenu1.Add("&Tools"), "Tools1");
    PrintCurrentFrame1 = gui::Named(Tools1->Add("Print Current Frame"), "PrintCurrentFrame1");
    ExtractIndividualJPEGs1 = gui::Named(Tools1->Add("Extract Individual JPEGs..."), "ExtractIndividualJPEGs1");
    ConvertMJPEGtoAVI1 = gui::Named(Tools1->Add("Convert MJPEG to AVI..."), "ConvertMJPEGtoAVI1");
    SetMenu(&MainMenu1);
}

void Tmjpegplayer::buildToolBar()
{
    // The pictures come from the icon theme; a button whose name the theme
    // lacks shows its caption.
    const char* const icons[] = {"media-skip-backward", "media-seek-backward", "media-seek-forward",
                                 "media-skip-forward",  "media-playback-stop", "media-playback-start",
                                 "zoom-fit-best",       "zoom-fit-page",       "zoom-original",
                                 "color-management",    "object-flip-vertical"};
    // One icon per button, in button order. The loop below gives each button the next image index,
    // so the two lists must stay in step.
    for (const char* name : icons)
        ImageList1.Add(ThemeIcon(name));
    ToolBar1 = Named(new TToolBar(this), "ToolBar1");
    ToolBar1->SetImages(&ImageList1);
    ToolBar1->SetButtonSize(30, 30);
    struct Button {
        TToolButton** button;
        const char* name;
        const char* hint;
        TToolButtonStyle style;
    };
    const Button buttons[] = {
        {&FirstBtn, "FirstBtn", "First Frame", TToolButtonStyle::tbsButton},
        {&PreviousBtn, "PreviousBtn", "Previous Frame", TToolButtonStyle::tbsButton},
        {&NextBtn, "NextBtn", "Next Frame", TToolButtonStyle::tbsButton},
        {&LastBtn, "LastBtn", "Last Frame", TToolButtonStyle::tbsButton},
        {&StopBtn, "StopBtn", "Stop", TToolButtonStyle::tbsButton},
        {&PlayBtn, "PlayBtn", "Play", TToolButtonStyle::tbsButton},
        {&FitAlwaysBtn, "FitAlwaysBtn", "Always fit to screen", TToolButtonStyle::tbsButton},
        {&FitIfLargeBtn, "FitIfLargeBtn", "Fit to screen if too large", TToolButtonStyle::tbsButton},
        {&ActualSizeBtn, "ActualSizeBtn", "Actual Size", TToolButtonStyle::tbsButton},
        {&EnhanceBtn, "EnhanceBtn", "Image Enhancer (right click for settings)", TToolButtonStyle::tbsCheck},
        {&FlipBtn, "FlipBtn", "Flip picture upside down", TToolButtonStyle::tbsCheck},
    };
    int image = 0;
    for (const Button& b : buttons) {
        // Separators go before the fit group and before the enhancer group, and the one added
        // after the loop goes before Close.
        if (b.button == &FitAlwaysBtn || b.button == &EnhanceBtn)
            ToolBar1->AddSeparator();
        *b.button = Named(ToolBar1->AddButton(b.hint, image++, b.style), b.name);
        (*b.button)->SetHint(b.hint);
    }
    // Fit-if-large is the starting zoom mode.
    FitIfLargeBtn->SetDown(true);
    ToolBar1->AddSeparator();
    CloseBtn = Named(new TButton(ToolBar1, "Close"), "CloseBtn");
    // Close ends the modal run with mrOk; its click handler also stops play and ends a read that
    // waits.
    CloseBtn->ModalResult = mrOk;
    CloseBtn->SetCancel(true);
    ToolBar1->AddControl(CloseBtn);
}

void Tmjpegplayer::wireEvents()
{
    OnResize = [this](QObject* s) { FormResize(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    slidetimer.SetOnTimer([this] { slidetimerTimer(); });
    resizetimer.SetOnTimer([this] { resizetimerTimer(); });

    FirstBtn->OnClick = [this](QObject* s) { FirstBtnClick(s); };
    PreviousBtn->OnClick = [this](QObject* s) { PreviousBtnClick(s); };
    NextBtn->OnClick = [this](QObject* s) { NextBtnClick(s); };
    LastBtn->OnClick = [this](QObject* s) { LastBtnClick(s); };
    StopBtn->OnClick = [this](QObject* s) { StopBtnClick(s); };
    PlayBtn->OnClick = [this](QObject* s) { PlayBtnClick(s); };
    FitAlwaysBtn->OnClick = [this](QObject* s) { FitAlwaysBtnClick(s); };
    FitIfLargeBtn->OnClick = [this](QObject* s) { FitIfLargeBtnClick(s); };
    ActualSizeBtn->OnClick = [this](QObject* s) { ActualSizeBtnClick(s); };
    EnhanceBtn->OnClick = [this](QObject* s) { EnhanceBtnClick(s); };
    // The enhancer button takes mouse-down as well as click, for the right-click named in its
    // hint.
    EnhanceBtn->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EnhanceBtnMouseDown(s, b, sh, x, y);
    };
    FlipBtn->OnClick = [this](QObject* s) { FlipBtnClick(s); };
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
    PrevFileBtn->OnClick = [this](QObject* s) { PrevFileBtnClick(s); };
    NextFileBtn->OnClick = [this](QObject* s) { NextFileBtnClick(s); };
    pslider->OnTrack = [this](QObject* s) { psliderTrack(s); };
    pslider->OnTrackEnd = [this](QObject* s) { psliderTrackEnd(s); };
    MMSlider1->OnChange = [this](QObject* s) { MMSlider1Change(s); };

    SaveCurrentFrame1->OnClick = [this](QObject* s) { SaveCurrentFrame1Click(s); };
    CopyPicturetoClipboard1->OnClick = [this](QObject* s) { CopyPicturetoClipboard1Click(s); };
    PrintCurrentFrame1->OnClick = [this](QObject* s) { PrintCurrentFrame1Click(s); };
    ExtractIndividualJPEGs1->OnClick = [this](QObject* s) { ExtractIndividualJPEGs1Click(s); };
    ConvertMJPEGtoAVI1->OnClick = [this](QObject* s) { ConvertMJPEGtoAVI1Click(s); };
}

// ----- opening and closing

void Tmjpegplayer::Open(tremotewebcammanager& manager, const std::vector<std::string>& fileList, bool flip,
                        bool play, double startTime, int32_t camera, int fileIndex)
{
    // Open runs modally, so a second call while the player runs returns at once.
    if (open_)
        return;
    // Set before Load, so that CloseFromOutside during the first frame's read sees an open player.
    open_ = true;
    try {
        Load(manager, fileList, flip, play, startTime, camera, fileIndex);
    } catch (...) {
        // A failed Load still unbinds the enhancer and drops the reader before the error goes on
        // to the caller.
        Unload();
        throw;
    }
    // Centred on the main window.
    if (TForm* main = TForm::MainForm(); main && main != this && main->isVisible())
        SetPlace(gui::CentredOn(*this, *main));
    if (!closing_) // not closed from outside while the first frame was read
        ShowModal();
    // Reached after the modal run and also when the player was closed during loading; both ways
    // leave the player ready for the next Open.
    Unload();
}

void Tmjpegplayer::Load(tremotewebcammanager& manager, const std::vector<std::string>& fileList, bool flip,
                        bool play, double startTime, int32_t camera, int fileIndex)
{
    closing_ = false;
    fileList_ = fileList;
    camera_ = camera;
    manager_ = &manager;
    fileIndex_ = fileIndex;
    playing_ = false;
    PlayBtn->SetDown(false);
    // An index outside the list leaves the file name empty; the reader is still made with that
    // index.
    fileName_ = fileIndex >= 0 && static_cast<size_t>(fileIndex) < fileList_.size()
                    ? fileList_[static_cast<size_t>(fileIndex)]
                    : std::string();
    FlipBtn->SetDown(flip);
    frameTime_ = 0;
    lastFrame_ = QImage();
    framesShown_ = 0;
    layoutValid_ = false;
    ftlabel->SetCaption("");
    labelTime_ = 0;
    pslider->SetPosition(0);

    // An exception from making the reader reaches Open's catch, which unloads.
    reader_ = std::make_unique<tremmjpgfilereader>(manager, fileList_, fileIndex, camera);

    std::optional<std::string> found;
    if (startTime != 0) {
        // Skip to the first frame after the start time; rewind when none is.
        while (std::optional<std::string> frame = readFrame()) {
            if (frameTime_ > startTime) {
                found = std::move(frame);
                break;
            }
        }
        // When no frame lies after the start time, the reader goes back to the beginning.
        if (!found && reader_)
            reader_->Rewind();
    }
    // Playing starts the timer, whose ticks read and show the frames. Otherwise the found frame is
    // shown, or the first frame when there is none or no start time was given.
    if (play)
        togglePlay();
    else if (found)
        showFrame(*found);
    else
        FirstBtnClick(this);
    // Applies the speed slider's current position to the timer interval and hint.
    MMSlider1Change(MMSlider1);
}

void Tmjpegplayer::Unload()
{
    // The timers go first, so no tick reads from the reader being dropped below.
    slidetimer.SetEnabled(false);
    resizetimer.SetEnabled(false);
    playing_ = false;
    PlayBtn->SetDown(false);
    // The enhancer is unbound only when it is still bound to this player's Cutoff.
    detachEnhancer();
    dropReader();
    fileList_.clear();
    manager_ = nullptr;
    open_ = false;
}

void Tmjpegplayer::CloseFromOutside()
{
    if (!open_)
        return;
    closing_ = true;
    stopPlaying();
    // The reader goes now, before the camera manager it uses may go; one
    // whose read waits is ended and goes when the player's run unwinds.
    if (reader_ && reader_->Busy())
        reader_->Abort();
    else
        reader_.reset();
    // Ends the modal run, and Open then returns through Unload; a close before ShowModal began is
    // caught by closing_ in Open.
    SetModalResult(mrCancel);
    hide();
    detachEnhancer();
}

void Tmjpegplayer::FormClose(QObject*, TCloseAction&)
{
    // As "Close": a read that waits ends, an export stops.
    closing_ = true;
    stopPlaying();
    if (reader_ && reader_->Busy())
        reader_->Abort();
    detachEnhancer();
}

void Tmjpegplayer::detachEnhancer()
{
    if (Timageproc* enhancer = FormRegistry::Instance().Find<Timageproc>())
        enhancer->Detach(Cutoff);
}

// ----- reader

bool Tmjpegplayer::Busy() const { return exporting_ > 0 || (reader_ && reader_->Busy()); }

// Step commands need a reader, no read or export running, and no close pending.
bool Tmjpegplayer::readerIdle() const { return reader_ && !Busy() && !closing_; }

// -1 when there is no reader.
int32_t Tmjpegplayer::ReaderPosition() const { return reader_ ? reader_->GetPosition() : -1; }

std::optional<std::string> Tmjpegplayer::readFrame()
{
    if (!going())
        return std::nullopt;
    // frameTime_ moves only when a frame came back, so a failed read keeps the last frame's time.
    double time = frameTime_;
    std::optional<std::string> frame = reader_->ReadFrame(time);
    if (frame)
        frameTime_ = time;
    return frame;
}

void Tmjpegplayer::dropReader()
{
    // A reader whose command still waits is left to that command's end (it
    // is not busy any more once the wait has unwound); only the player's own
    // frames below it run then, and none frees it.
    if (reader_ && reader_->Busy())
        reader_->Abort();
    reader_.reset();
}

void Tmjpegplayer::changeRecording(int index)
{
    dropReader();
    fileIndex_ = index;
    // The index must lie within fileList_; both callers check the ends first.
    fileName_ = fileList_[static_cast<size_t>(index)];
    try {
        // Only RecordingError is caught. The old reader is already gone, so after the message no
        // recording plays.
        reader_ = std::make_unique<tremmjpgfilereader>(*manager_, fileList_, index, camera_);
    } catch (const RecordingError& e) {
        // The recording stays unplayable until another one opens.
        reader_.reset();
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    }
}

// ----- play and stop

void Tmjpegplayer::togglePlay()
{
    // Play and pause share one flag, and the timer runs exactly while playing_ is true.
    playing_ = !playing_;
    slidetimer.SetEnabled(playing_);
    PlayBtn->SetDown(playing_);
}

void Tmjpegplayer::stopPlaying()
{
    PlayBtn->SetDown(false);
    slidetimer.SetEnabled(false);
    playing_ = false;
}

void Tmjpegplayer::PlayBtnClick(QObject*) { togglePlay(); }

void Tmjpegplayer::StopBtnClick(QObject*) { stopPlaying(); }

void Tmjpegplayer::CloseBtnClick(QObject*)
{
    // The button's modal result then ends the modal run; a read that waits
    // is ended now, so that the player closes at once.
    closing_ = true;
    stopPlaying();
    if (reader_ && reader_->Busy())
        reader_->Abort();
}

void Tmjpegplayer::slidetimerTimer()
{
    // The timer is switched off on entry and on again only when another frame should follow, so
    // ticks do not pile up behind a slow read.
    slidetimer.SetEnabled(false);
    if (!playing_ || !reader_)
        return;
    if (Busy()) {
        slidetimer.SetEnabled(true); // a command of the user runs: try at the next tick
        return;
    }
    if (std::optional<std::string> frame = readFrame()) {
        showFrame(*frame); // a frame that does not decode is skipped: play on
        if (playing_)
            slidetimer.SetEnabled(true);
        return;
    }
    // No frame came back. When the reader is gone or the player is closing, nothing more is done;
    // otherwise the recording has ended.
    if (!reader_ || closing_)
        return;
    // The end of the recording.
    stopPlaying();
    // Rewinds and shows the first frame, with the position slider back at 0.
    FirstBtnClick(this);
}

void Tmjpegplayer::MMSlider1Change(QObject*)
{
    // PlayIntervalMs turns the speed into milliseconds per frame, and the hint shows the speed for
    // that interval.
    const int interval = PlayIntervalMs(MMSlider1->Position());
    slidetimer.SetInterval(static_cast<uint32_t>(interval));
    MMSlider1->SetHint(PlayingSpeedHint(interval));
}

// ----- steps

void Tmjpegplayer::FirstBtnClick(QObject*)
{
    if (!readerIdle())
        return;
    // The slider goes back to 0 even when the recording yields no frame.
    reader_->Rewind();
    if (std::optional<std::string> frame = readFrame())
        showFrame(*frame);
    pslider->SetPosition(0);
}

void Tmjpegplayer::PreviousBtnClick(QObject*)
{
    if (!readerIdle())
        return;
    // Each read moves forward one frame, so a single step back would show the same frame again;
    // the second step comes first.
    reader_->StepBack();
    if (going())
        reader_->StepBack();
    if (std::optional<std::string> frame = readFrame())
        showFrame(*frame);
}

void Tmjpegplayer::NextBtnClick(QObject*)
{
    if (!readerIdle())
        return;
    if (std::optional<std::string> frame = readFrame())
        showFrame(*frame);
}

void Tmjpegplayer::LastBtnClick(QObject*)
{
    if (!readerIdle())
        return;
    // After SeekEnd and a step back, up to two reads follow. The second read's frame is shown if
    // there is one, else the first's, so the last frame that reads is shown.
    reader_->SeekEnd();
    if (going())
        reader_->StepBack();
    std::optional<std::string> first = readFrame();
    std::optional<std::string> second = first ? readFrame() : std::nullopt;
    if (second)
        showFrame(*second);
    else if (first)
        showFrame(*first);
}

// Only a flag is set while dragging; no seek happens until the drag ends.
void Tmjpegplayer::psliderTrack(QObject*) { tracking_ = true; }

void Tmjpegplayer::psliderTrackEnd(QObject*)
{
    tracking_ = false;
    if (!readerIdle())
        return;
    // The seek waits for the drag to end, so each drag reads one frame.
    reader_->SeekFrame(pslider->Position());
    if (std::optional<std::string> frame = readFrame())
        showFrame(*frame);
}

// ----- other recordings

void Tmjpegplayer::PrevFileBtnClick(QObject*)
{
    // Ignored while a read or an export runs.
    if (Busy())
        return;
    stopPlaying();
    // At the first file a message is shown and the same recording goes on. Play is switched back
    // on after stopPlaying either way.
    if (fileIndex_ < 1)
        ShowMessage(LoadResString(msg::AlreadyShowingFirstFile));
    else
        changeRecording(fileIndex_ - 1);
    togglePlay();
}

void Tmjpegplayer::NextFileBtnClick(QObject*)
{
    if (Busy())
        return;
    stopPlaying();
    // index + 1 at or past the list's size means the last file is showing: with three files, index
    // 2 stays.
    if (fileIndex_ + 1 >= static_cast<int>(fileList_.size()))
        ShowMessage(LoadResString(msg::AlreadyShowingLastFile));
    else
        changeRecording(fileIndex_ + 1);
    togglePlay();
}

} // namespace orv
