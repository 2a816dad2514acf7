#include "app/avi_export.h"

#include "media/mm_avi_compressor.h"
#include "media/mm_avi_dialogs.h"
#include "media/mm_avi_error.h"
#include "media/mm_avi_file.h"
#include "media/mm_avi_worker.h"
#include "media/mm_dib.h"
#include "media/mm_utils.h"
#include "remote/messages/messages.h"

#include <exception>
#include <memory>

namespace orv {

using namespace orv::media;

namespace {

constexpr char kFilter[] = "Microsoft AVI Files|*.AVI";
constexpr char kStreamName[] = "ORV Stream";
constexpr size_t kMaxProgressText = 255; // the callback's text is a short string

std::string ProgressText(int32_t index, int32_t frameCount)
{
    std::string text = LoadResString(msg::SavingFrame) + std::to_string(index + 1) + LoadResString(msg::OfSeparator)
                       + std::to_string(frameCount);
    if (text.size() > kMaxProgressText)
        text.resize(kMaxProgressText);
    return text;
}

// Percent of index in frameCount, halves to even; 0 for a count of 0.
int32_t Percent(int32_t index, int32_t frameCount)
{
    return frameCount == 0 ? 0 : int32_t(RoundHalfEven(double(index) * 100 / frameCount));
}

// Writes the frames; gives how many were written.
int32_t WriteFrames(TMMAVIVideoWorker& worker, int32_t frameCount, QImage& bitmap,
                    const AviProgressCallback& progress, const AviFrameCallback& frame)
{
    bool cancel = false;
    for (int32_t i = 0;; ++i) {
        progress(Percent(i, frameCount), ProgressText(i, frameCount), cancel);
        if (frameCount > 0 && cancel)
            return i;
        bool stop = false;
        frame(i, bitmap, stop);
        if (stop)
            return i;
        const PackedDIB dib = BitmapToDIB(bitmap, nullptr, 24, kDIBBottomUp);
        if (dib.IsNull())
            CheckAVIError(avi::kErrBadFormat); // the caller's bitmap holds no picture
        worker.WriteFrame(i, dib);
        if (frameCount > 0 && i + 1 >= frameCount)
            return i + 1;
    }
}

} // namespace

bool ExportFramesToAvi(QObject*, QWidget* window, int32_t frameCount, QImage& bitmap, int32_t framesPerSecond,
                       const AviProgressCallback& progress, const AviFrameCallback& frame)
{
    TMMAVISaveDialog dialog;
    dialog.DefaultExt = "avi";
    dialog.Filter = kFilter;
    dialog.FilterIndex = 1;
    if (!dialog.Execute())
        return false;

    TMMAVIFile file;
    TMMAVICompressor compressor;
    compressor.SetParentWindow(window);
    file.SetFileName(dialog.FileName);
    file.Open();
    TMMAVIStream* stream = file.CreateVideoStream(framesPerSecond, kStreamName);

    std::exception_ptr failure;
    std::unique_ptr<TMMAVIVideoWorker> worker;
    int32_t written = 0;
    try {
        compressor.AddStream(stream);
        if (compressor.Execute()) {
            worker = std::make_unique<TMMAVIVideoWorker>(stream, *compressor.GetOptions(0));
            written = WriteFrames(*worker, frameCount, bitmap, progress, frame);
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // The clean-up, on every path, in this order; the first failure is the
    // one the caller hears of. Only a whole movie with frames takes the
    // place of the file chosen: anything else is dropped, and an old file of
    // that name stays as it was.
    worker.reset();
    compressor.Clear();
    stream->Release();
    const bool keep = !failure && written > 0;
    try {
        if (keep)
            file.Close();
        else
            file.Discard();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    bool cancel = false;
    if (!failure) {
        progress(0, LoadResString(msg::Ready), cancel);
        return keep;
    }
    try {
        progress(0, LoadResString(msg::Ready), cancel);
    } catch (...) {
        // The failure that stopped the export is the one to report; a second
        // one from the progress display adds nothing to it.
    }
    std::rethrow_exception(failure);
}

std::string NoFramesText(const std::string& recording) { return "no frames in " + recording; }

} // namespace orv
