// "MJPEG Player": plays a recording stored on the host, frame by frame, each
// frame one request of the recording reader. Play, step, seek with the
// position slider, speed, zoom, flip, the image enhancer, previous or next
// recording of the camera, and the current frame or the whole recording
// exported as JPEG files.
//
// Every reader command waits for the host while all other messages run, so
// a click or a timer tick may come while one waits. A command that finds
// the reader busy, or an export running, is ignored (the play timer tries
// again at its next tick); the reader is freed only when no command of it
// waits; "Close" during a read ends that read at once.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/menu.h"
#include "gui/scroll_box.h"
#include "gui/toolbar.h"
#include "media/mm_slider.h"
#include "platform/ttimer.h"
#include "remote/captions/global_caption_record.h"
#include "remote/captions/picture_captioner.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class tremmjpgfilereader;
class tremotewebcammanager;
class tacprinter;
class Extra1Record;
class Tprogress;

class Tmjpegplayer : public gui::TForm {
public:
    Tmjpegplayer();
    ~Tmjpegplayer() override;
    void BuildForm() override;

    // Opens the recording fileList[fileIndex] of the camera and shows the
    // player modally; returns when it closes (reader and list freed). With
    // a start time, frames up to it are skipped; with play, it plays at once.
    // Does nothing while the player is already open.
    void Open(tremotewebcammanager& manager, const std::vector<std::string>& fileList, bool flip, bool play,
              double startTime, int32_t camera, int fileIndex);

    // Closes the player from outside (the program's close): stops playing,
    // frees the reader (a read that waits is ended instead, and the reader
    // goes when the player's run unwinds) and ends the modal run. Call it
    // before the camera manager goes.
    void CloseFromOutside();
    bool IsOpen() const { return open_; }

    // The main window's caption settings: frames are captioned while they
    // say captions are on (none: never).
    void SetCaptionSettings(const GlobalCaptionRecord* settings) { captionSettings_ = settings; }
    // The main window's picture printer ("Print Current Frame") and its
    // EXTRA1, whose AVI frame rate the conversion uses (a rate outside
    // 1..50 becomes 5 there). Without EXTRA1 movies run at 5 frames a second.
    void SetPrinter(tacprinter* printer) { printer_ = printer; }
    void SetSettings(Extra1Record* extra1) { extra1_ = extra1; }

    // ----- the steps of Open before the modal run, and after it (tests and
    // the benchmark drive a player that is not modal through these)
    void Load(tremotewebcammanager& manager, const std::vector<std::string>& fileList, bool flip, bool play,
              double startTime, int32_t camera, int fileIndex);
    void Unload();

    // ----- handlers
    void PlayBtnClick(QObject* sender);
    void StopBtnClick(QObject* sender);
    void CloseBtnClick(QObject* sender);
    void FirstBtnClick(QObject* sender);
    void PreviousBtnClick(QObject* sender);
    void NextBtnClick(QObject* sender);
    void LastBtnClick(QObject* sender);
    void psliderTrack(QObject* sender);
    void psliderTrackEnd(QObject* sender);
    void FitAlwaysBtnClick(QObject* sender);
    void FitIfLargeBtnClick(QObject* sender);
    void ActualSizeBtnClick(QObject* sender);
    void EnhanceBtnClick(QObject* sender);
    void EnhanceBtnMouseDown(QObject* sender, gui::TMouseButton button, gui::TShiftState shift, int x, int y);
    void FlipBtnClick(QObject* sender);
    void PrevFileBtnClick(QObject* sender);
    void NextFileBtnClick(QObject* sender);
    void MMSlider1Change(QObject* sender);
    void FormResize(QObject* sender);
    void FormClose(QObject* sender, gui::TCloseAction& action);
    void slidetimerTimer();
    void resizetimerTimer();
    void SaveCurrentFrame1Click(QObject* sender);
    void CopyPicturetoClipboard1Click(QObject* sender);
    void PrintCurrentFrame1Click(QObject* sender);
    void ExtractIndividualJPEGs1Click(QObject* sender);
    void ConvertMJPEGtoAVI1Click(QObject* sender);

    // ----- state
    bool Playing() const { return playing_; }
    int ZoomMode() const { return zoomMode_; }
    bool EnhancerOn() const { return enhancerOn_; }
    bool Flipped() const { return FlipBtn->Down(); }
    bool HasReader() const { return reader_ != nullptr; }
    // True while a reader command waits or an export runs.
    bool Busy() const;
    const std::string& FileName() const { return fileName_; }
    int FileIndex() const { return fileIndex_; }
    const std::vector<std::string>& FileList() const { return fileList_; }
    double FrameTime() const { return frameTime_; }
    // The reader's position (-1 without a reader).
    int32_t ReaderPosition() const;
    // The frame last shown, as decoded (null before the first).
    const QImage& LastFrame() const { return lastFrame_; }
    // Frames shown since the player opened (a counter for tests and the
    // benchmark).
    int64_t FramesShown() const { return framesShown_; }
    int16_t Cutoff = 3, Depth = 3; // the image enhancer's values

    // ----- controls
    gui::TMainMenu MainMenu1;
    gui::TMenuItem* File1 = nullptr;
    gui::TMenuItem* SaveCurrentFrame1 = nullptr;
    gui::TMenuItem* CopyPicturetoClipboard1 = nullptr;
    gui::TMenuItem* CloseMJPEGPlayer1 = nullptr;
    gui::TMenuItem* Tools1 = nullptr;
    gui::TMenuItem* PrintCurrentFrame1 = nullptr;
    gui::TMenuItem* ExtractIndividualJPEGs1 = nullptr;
    gui::TMenuItem* ConvertMJPEGtoAVI1 = nullptr;

    gui::TScrollBox* ScrollBox1 = nullptr;
    gui::TImage* Image1 = nullptr;
    gui::TBevel* Bevel8 = nullptr; // lowered, 4 pixels around the picture
    gui::TBevel* Bevel9 = nullptr; // raised, 10 pixels around it
    media::TMMSlider* pslider = nullptr;

    gui::TImageList ImageList1{22, 22};
    gui::TToolBar* ToolBar1 = nullptr;
    gui::TToolButton* FirstBtn = nullptr;
    gui::TToolButton* PreviousBtn = nullptr;
    gui::TToolButton* NextBtn = nullptr;
    gui::TToolButton* LastBtn = nullptr;
    gui::TToolButton* StopBtn = nullptr;
    gui::TToolButton* PlayBtn = nullptr;
    gui::TToolButton* FitAlwaysBtn = nullptr;
    gui::TToolButton* FitIfLargeBtn = nullptr;
    gui::TToolButton* ActualSizeBtn = nullptr;
    gui::TToolButton* EnhanceBtn = nullptr;
    gui::TToolButton* FlipBtn = nullptr;
    gui::TButton* CloseBtn = nullptr;

    gui::TPanel* Panel1 = nullptr;
    gui::TLabel* ftlabel = nullptr;
    gui::TSpeedButton* PrevFileBtn = nullptr; // "<"
    gui::TSpeedButton* NextFileBtn = nullptr; // ">"
    media::TMMSlider* MMSlider1 = nullptr;    // playing speed

    TTimer slidetimer, resizetimer;

private:
    void buildMenus();
    void buildToolBar();
    void wireEvents();

    // True when a frame command may run now: a reader, none of its commands
    // waiting and no export running.
    bool readerIdle() const;
    // True while the steps of a command may go on: a reader, and no close
    // asked for during one of its waits.
    bool going() const { return reader_ && !closing_; }
    void togglePlay();
    void stopPlaying();
    // Reads the next frame (its time into the frame time); nothing at the
    // end, on a failed read or when the reader went away meanwhile.
    std::optional<std::string> readFrame();
    // A frame of the recording decoded (Colour32: for the screen), or a null
    // image when it does not decode or its picture would take more memory
    // than a frame may: the host's header alone may claim any size.
    static QImage decodeFrame(const std::string& jpeg, bool forScreen = false);
    // Decodes and draws a frame, then updates the slider and the label. A
    // frame that does not decode is skipped. True when it was drawn.
    bool showFrame(const std::string& jpeg);
    void updateStatus();
    // Draws the frame last shown again with the current options.
    void redisplay();
    void setZoom(int mode, gui::TToolButton* button);
    // Replaces the reader by one for fileList[index]; "File not found" (and
    // no reader) when the host does not open it.
    void changeRecording(int index);
    // Frees the reader (never while one of its commands waits).
    void dropReader();
    void drawFrame(const QImage& frame);
    QImage prepareFrame(const QImage& frame) const;
    bool captionsOn() const;
    void drawCaption(QImage& picture) const;
    void detachEnhancer();
    // The conversion's steps: the frame rate from EXTRA1 (mended and stored
    // back); the next frame of the period drawn over the whole bitmap, false
    // at the end, on Cancel or on close.
    int32_t aviFrameRate();
    bool convertFrame(int32_t index, QImage& bitmap, double start, double end, Tprogress& progress);

    // Counts an export in progress for as long as it lives.
    class ExportScope {
    public:
        explicit ExportScope(int& count) : count_(count) { ++count_; }
        ~ExportScope() { --count_; }
        ExportScope(const ExportScope&) = delete;
        ExportScope& operator=(const ExportScope&) = delete;

    private:
        int& count_;
    };

    std::unique_ptr<tremmjpgfilereader> reader_;
    tremotewebcammanager* manager_ = nullptr;
    int32_t camera_ = 0;
    std::vector<std::string> fileList_;
    int fileIndex_ = 0;
    std::string fileName_;
    bool playing_ = false;
    int zoomMode_ = -1;
    bool enhancerOn_ = false;
    bool tracking_ = false;
    bool layoutValid_ = false;
    double frameTime_ = 0;
    double labelTime_ = 0; // the frame time ftlabel shows
    bool open_ = false;
    int exporting_ = 0;
    bool closing_ = false;
    QImage lastFrame_;
    int64_t framesShown_ = 0;
    const GlobalCaptionRecord* captionSettings_ = nullptr;
    tacprinter* printer_ = nullptr;
    Extra1Record* extra1_ = nullptr;
    std::unique_ptr<PictureCaptioner> captioner_;
};

} // namespace orv
