/*
 * Reads and writes the one globcap.dat record as raw bytes. Loading starts from the all-zero
 * record and overlays at most kSize bytes from the file; saving goes through QSaveFile, so the old
 * file stays whole until commit succeeds.
 */
#include "remote/captions/global_caption_record.h"

#include "platform/files/path_text.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace orv {

GlobalCaptionRecord LoadGlobalCaptionRecord(const std::string& path)
{
    GlobalCaptionRecord record;
    QFile file(PathToQString(path));
    if (!file.exists())
        return record;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file \"" + path + "\". " + file.errorString().toStdString());
    auto& bytes = record.bytes();
    // A short read leaves the remaining bytes zero, and bytes past kSize are never read.
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()), GlobalCaptionRecord::kSize);
    if (got < 0)
        throw std::runtime_error("Read error on file \"" + path + "\". " + file.errorString().toStdString());
    return record;
}

void SaveGlobalCaptionRecord(const std::string& path, const GlobalCaptionRecord& record)
{
    QSaveFile file(PathToQString(path));
    const auto& bytes = record.bytes();
    // A failed open, a short write or a failed commit all raise the same error; without a commit
    // the existing file is left untouched.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), GlobalCaptionRecord::kSize) !=
            static_cast<qint64>(GlobalCaptionRecord::kSize) ||
        !file.commit())
        throw std::runtime_error("Cannot create file \"" + path + "\". " + file.errorString().toStdString());
}

} // namespace orv
