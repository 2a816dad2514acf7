#include "remote/captions/global_caption_record.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace orv {

QString GlobalCaptionRecord::string(std::size_t offset, std::size_t maxLength) const
{
    // A length byte beyond the field would read into the next field.
    const std::size_t length = std::min<std::size_t>(bytes_[offset], maxLength);
    return QString::fromLatin1(reinterpret_cast<const char*>(&bytes_[offset + 1]),
                               static_cast<qsizetype>(length));
}

void GlobalCaptionRecord::setString(std::size_t offset, std::size_t maxLength, const QString& text)
{
    const QByteArray latin1 = text.left(static_cast<qsizetype>(maxLength)).toLatin1();
    bytes_[offset] = static_cast<uint8_t>(latin1.size());
    std::copy(latin1.begin(), latin1.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

uint32_t GlobalCaptionRecord::uint32(std::size_t offset) const
{
    return uint32_t(bytes_[offset]) | uint32_t(bytes_[offset + 1]) << 8 |
           uint32_t(bytes_[offset + 2]) << 16 | uint32_t(bytes_[offset + 3]) << 24;
}

void GlobalCaptionRecord::setUint32(std::size_t offset, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

int16_t GlobalCaptionRecord::FontSize() const
{
    return static_cast<int16_t>(bytes_[FontSizeOffset] | bytes_[FontSizeOffset + 1] << 8);
}

void GlobalCaptionRecord::SetFontSize(int16_t points)
{
    const auto value = static_cast<uint16_t>(points);
    bytes_[FontSizeOffset] = static_cast<uint8_t>(value);
    bytes_[FontSizeOffset + 1] = static_cast<uint8_t>(value >> 8);
}

GlobalCaptionRecord LoadGlobalCaptionRecord(const std::string& path)
{
    GlobalCaptionRecord record;
    QFile file(QString::fromStdString(path));
    if (!file.exists())
        return record;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file \"" + path + "\". " + file.errorString().toStdString());
    auto& bytes = record.Bytes();
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()), GlobalCaptionRecord::Size);
    if (got < 0)
        throw std::runtime_error("Read error on file \"" + path + "\". " + file.errorString().toStdString());
    return record;
}

void SaveGlobalCaptionRecord(const std::string& path, const GlobalCaptionRecord& record)
{
    QSaveFile file(QString::fromStdString(path));
    const auto& bytes = record.Bytes();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), GlobalCaptionRecord::Size) !=
            static_cast<qint64>(GlobalCaptionRecord::Size) ||
        !file.commit())
        throw std::runtime_error("Cannot create file \"" + path + "\". " + file.errorString().toStdString());
}

} // namespace orv
