// "Convert MJPEG to AVI...": the frames of the recording that lie in a
// period the user picks (proposed: the hour of the first frame) become an
// AVI movie of the first frame's size, through the program's AVI export.
#include "app/avi_export.h"
#include "app/dialogs/getperiod.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/progress.h"
#include "app/form_registry.h"
#include "gui/cursor.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/message_pump.h"
#include "platform/text/day_count.h"
#include "remote/messages/messages.h"
#include "remote/recordings/remote_mjpeg_reader.h"
#include "remote/settings/extra1_record.h"

#include <QPainter>
#include <tuple>
#include <utility>

namespace orv {

using namespace gui;

namespace {

constexpr double kOneHour = 1.0 / 24;
constexpr double kOneSecond = 1.0 / 86400;
// Frame times come from whole-second stamps: a period's bounds match them
// within half a millisecond, whatever the day count's last bits.
constexpr double kTimeSlack = kOneSecond / 2000;
constexpr int32_t kDefaultRate = 5;
constexpr int32_t kMaxRate = 50;

// The hour that holds t: its date and whole hour, up to one second before
// the next hour.
std::pair<double, double> HourOf(double t)
{
    const std::optional<QDateTime> time = DateTimeFromDayCount(t);
    if (!time)
        return {t, t};
    const double start = DayCountFromDateTime(QDateTime(time->date(), QTime(time->time().hour(), 0)));
    return {start, start + kOneHour - kOneSecond};
}

// The hourglass and the progress box for the conversion, put back however
// it ends.
class ConversionScreen {
public:
    explicit ConversionScreen(Tprogress& progress) : progress_(progress)
    {
        SetScreenCursor(TCursor::crHourGlass);
        progress_.Reset(LoadResString(msg::ConvertingMjpegToAvi));
    }
    ~ConversionScreen()
    {
        progress_.OnCancel = {};
        progress_.hide();
        SetScreenCursor(TCursor::crDefault);
    }
    ConversionScreen(const ConversionScreen&) = delete;
    ConversionScreen& operator=(const ConversionScreen&) = delete;

private:
    Tprogress& progress_;
};

} // namespace

void Tmjpegplayer::ConvertMJPEGtoAVI1Click(QObject*)
{
    stopPlaying();
    if (!readerIdle())
        return;
    const ExportScope scope(exporting_);
    reader_->Rewind();
    // The first frame that decodes gives the movie its size and the period
    // its hour; a recording without one has nothing to convert.
    QImage first;
    while (first.isNull()) {
        const std::optional<std::string> frame = readFrame();
        if (!frame) {
            if (going())
                MessageDlg(NoFramesText(fileName_), TMsgDlgType::mtError, mbOK);
            return;
        }
        first = decodeFrame(*frame);
    }
    double start = 0, end = 0;
    std::tie(start, end) = HourOf(frameTime_);
    FormRegistry::Instance().Get<Tgetperiod>().Execute(start, end);
    if (!going())
        return; // closed while the period was asked for

    QImage bitmap(first.size(), kBitmapFormat);
    bitmap.fill(Qt::black);
    first = QImage();
    Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
    bool framesAsked = false, made = false, cancelled = false;
    {
        const ConversionScreen screen(progress);
        // "Cancel" ends a read that waits at once.
        progress.OnCancel = [this](QObject*) {
            if (reader_ && reader_->Busy())
                reader_->Abort();
        };
        const int32_t rate = aviFrameRate();
        reader_->Rewind(); // the first frame goes into the movie too
        made = ExportFramesToAvi(
            this, this, -1, bitmap, rate,
            [&](int32_t, const std::string&, bool&) {
                if (!progress.isVisible())
                    progress.show();
                if (reader_)
                    progress.ProgressBar1->SetPosition(reader_->GetPosition());
                PumpStep(0);
            },
            [&](int32_t index, QImage& picture, bool& stop) {
                framesAsked = true;
                stop = !convertFrame(index, picture, start, end, progress);
            });
        cancelled = progress.Cancelled;
    }
    // Frames were asked for and none came (none lies in the period): no movie.
    if (!made && framesAsked && !cancelled && going())
        MessageDlg(NoFramesText(fileName_), TMsgDlgType::mtError, mbOK);
}

int32_t Tmjpegplayer::aviFrameRate()
{
    if (!extra1_)
        return kDefaultRate;
    const int32_t rate = extra1_->AviFrameRate();
    if (rate >= 1 && rate <= kMaxRate)
        return rate;
    extra1_->SetAviFrameRate(kDefaultRate);
    return kDefaultRate;
}

bool Tmjpegplayer::convertFrame(int32_t index, QImage& bitmap, double start, double end, Tprogress& progress)
{
    for (;;) {
        const std::optional<std::string> frame = readFrame();
        // The recording's end stops the movie at once, also while skipping.
        if (!frame || progress.Cancelled || closing_)
            return false;
        if (frameTime_ < start - kTimeSlack || frameTime_ > end + kTimeSlack) {
            progress.Label1->SetCaption(LoadResString(msg::SkippingFrames));
            continue;
        }
        const QImage picture = decodeFrame(*frame);
        if (picture.isNull())
            continue; // cut in the middle: not a picture
        {
            QPainter painter(&bitmap);
            painter.drawImage(bitmap.rect(), picture); // over the whole bitmap, its last row and column too
        }
        drawCaption(bitmap);
        progress.Label1->SetCaption(LoadResString(msg::ProcessingFrame) + std::to_string(index));
        return true;
    }
}

} // namespace orv
