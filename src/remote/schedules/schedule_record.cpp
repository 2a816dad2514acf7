#include "remote/schedules/schedule_record.h"

#include "platform/files/path_text.h"
#include "remote/messages/messages.h"

#include <QFile>
#include <QSaveFile>

namespace orv {

size_t ScheduleRecord::CellOffset(int day, int halfHour)
{
    if (day < 1 || day > L::kDays || halfHour < 1 || halfHour > L::kHalfHours)
        throw std::out_of_range("no schedule cell for day " + std::to_string(day) + ", half hour "
                                + std::to_string(halfHour));
    return L::kCells + static_cast<size_t>(day - 1) * L::kHalfHours + static_cast<size_t>(halfHour - 1);
}

ScheduleRecord LoadScheduleFile(const std::string& path)
{
    QFile file(PathToQString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(ScheduleRecord::kSize))
        throw ScheduleFileError(LoadResString(msg::FileReadError));
    ScheduleRecord record;
    auto& bytes = record.bytes();
    // One byte more than a record is asked for, so that a file that grew
    // since its size was taken is refused too.
    char probe[ScheduleRecord::kSize + 1];
    if (file.read(probe, sizeof probe) != static_cast<qint64>(ScheduleRecord::kSize))
        throw ScheduleFileError(LoadResString(msg::FileReadError));
    std::memcpy(bytes.data(), probe, ScheduleRecord::kSize);
    return record;
}

void SaveScheduleFile(const std::string& path, const ScheduleRecord& record)
{
    QSaveFile file(PathToQString(path));
    // A file that may be replaced in a folder that may not be written is
    // still written, in place, as before.
    file.setDirectWriteFallback(true);
    const auto& bytes = record.bytes();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(bytes.data()), ScheduleRecord::kSize)
               != static_cast<qint64>(ScheduleRecord::kSize)
        || !file.commit())
        throw ScheduleFileError("Cannot create file \"" + path + "\". " + file.errorString().toStdString());
}

} // namespace orv
