/*
 * Converts paths between std::string and QString with Qt's file-name encoding in both directions.
 */
#include "platform/files/path_text.h"

#include <QFile>

namespace orv {

QString PathToQString(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace orv
