/*
 * Runs ffprobe and ffmpeg through RunProgram and turns ffprobe's JSON output into a ProbedMovie.
 * Only the first video stream is selected, and -count_frames makes ffprobe decode it so that
 * nb_read_frames is filled.
 */
#include "support/movie_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvtest {

namespace {
// ffprobe's JSON gives these counts as strings, which are parsed with toLongLong. A missing or
// non-string value becomes -1.
int64_t Count(const QJsonValue& v) { return v.isString() ? v.toString().toLongLong() : -1; }
} // namespace

ProbedMovie ProbeMovie(const std::string& path)
{
    ProbedMovie m;
    const ProcessResult r = RunProgram("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                                   "-show_entries",
                                                   "stream=codec_name,codec_tag_string,width,height,pix_fmt,"
                                                   "r_frame_rate,nb_frames,nb_read_frames,duration:stream_tags=title:"
                                                   "format=format_name,nb_streams",
                                                   "-of", "json", path});
    // Output on stderr with a zero exit code is kept as the error, but the JSON is still read, so
    // a test sees both the complaint and the fields.
    if (r.exitCode != 0 || !r.err.empty()) {
        m.error = "ffprobe: exit " + std::to_string(r.exitCode) + ": " + r.err;
        if (r.exitCode != 0)
            return m;
    }
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const QJsonObject format = root.value("format").toObject();
    m.formatName = format.value("format_name").toString().toStdString();
    m.streams = format.value("nb_streams").toInt();
    const QJsonArray streams = root.value("streams").toArray();
    // With no stream entry, the stream fields keep their defaults: empty strings, zero size and -1
    // counts.
    if (streams.isEmpty())
        return m;
    const QJsonObject s = streams.first().toObject();
    m.codecName = s.value("codec_name").toString().toStdString();
    m.codecTag = s.value("codec_tag_string").toString().toStdString();
    m.pixFmt = s.value("pix_fmt").toString().toStdString();
    m.frameRate = s.value("r_frame_rate").toString().toStdString();
    m.title = s.value("tags").toObject().value("title").toString().toStdString();
    m.width = s.value("width").toInt();
    m.height = s.value("height").toInt();
    m.nbFrames = Count(s.value("nb_frames"));
    m.nbReadFrames = Count(s.value("nb_read_frames"));
    const QJsonValue duration = s.value("duration");
    // Duration follows the same rule as the counts: a string is parsed and anything else gives -1.
    m.duration = duration.isString() ? duration.toString().toDouble() : -1;
    return m;
}

ProcessResult DecodeMovieRgb24(const std::string& path)
{
    // The output file "-" is standard output, so the decoded bytes arrive with the process result.
    return RunProgram("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}

} // namespace orvtest
