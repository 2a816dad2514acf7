// orvrc-export avi: a local recording through ExportFramesToAvi, as the
// player converts one: the movie has the first frame's size, every frame is
// drawn over the whole of it, the export runs open-ended until the
// recording ends. The save dialog answers OUT.avi, the compression dialog
// the codec (Motion JPEG at the compressor's default quality).
#include "app/avi_export.h"
#include "export/export_commands.h"
#include "export/recording_frames.h"
#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "platform/jpeg/jpeg_codec.h"
#include "tool_options.h"

#include <QPainter>
#include <iostream>
#include <stdexcept>

namespace orvexport {

const char kAviUsage[] = "       orvrc-export avi [--codec raw|mjpeg] [--fps N] IN.mjpg OUT.avi\n"
                         "         (defaults: raw, 5 frames per second)\n";

int RunAviExport(int argc, char** argv, int first)
{
    const orvtools::ToolOptions tool("orvrc-export", std::string("usage:\n") + kAviUsage);
    uint32_t handler = 0;
    int fps = 5;
    const std::vector<std::string> files =
        tool.ParseWithOperands(argc, argv, first, [&](const std::string& name, const std::string& value) {
            if (name == "--codec") {
                if (value != "raw" && value != "mjpeg")
                    tool.Fail("bad codec: " + value);
                handler = value == "mjpeg" ? orv::avi::kHandlerMotionJpeg : 0;
            } else if (name == "--fps") {
                fps = tool.ParseInt(value, "fps", INT32_MIN, INT32_MAX);
            } else {
                return false;
            }
            return true;
        });
    if (files.size() != 2)
        tool.Fail("give IN.mjpg and OUT.avi");

    RecordingFrames recording(files[0]);
    const std::optional<QImage> opening = recording.Next();
    if (!opening)
        throw std::runtime_error(orv::NoFramesText(files[0])); // nothing to convert: no movie, as in the player
    recording.Rewind(); // the first frame goes into the movie too

    orv::gui::GuiServices answers;
    answers.saveFile = [&](const orv::gui::FileDialogRequest&, std::string& name) {
        name = files[1];
        return true;
    };
    orv::gui::ScopedServices services(answers);
    orv::media::ScopedCompressionDialog compression([handler](orv::media::AviCompressionRequest& request) {
        for (orv::avi::CompressOptions* options : request.options)
            options->handler = handler;
        return true;
    });

    QImage bitmap(opening->size(), orv::kBitmapFormat);
    bitmap.fill(Qt::black);
    int32_t written = 0;
    const bool made = orv::ExportFramesToAvi(
        nullptr, nullptr, -1, bitmap, fps, [](int32_t, const std::string&, bool&) {},
        [&](int32_t, QImage& picture, bool& stop) {
            const std::optional<QImage> frame = recording.Next();
            if (!frame) {
                stop = true;
                return;
            }
            QPainter painter(&picture);
            painter.drawImage(picture.rect(), *frame);
            ++written;
        });
    if (!made)
        throw std::runtime_error(orv::NoFramesText(files[0]));
    std::cout << written << "\n";
    return 0;
}

} // namespace orvexport
