/*
 * Doubles each ampersand so that accelerator-marking controls show it literally.
 */
#include "remote/captions/escape_ampersands.h"

namespace orv {

QString EscapeAmpersands(const QString& text)
{
    QString result = text;
    result.replace(u'&', QStringLiteral("&&"));
    return result;
}

} // namespace orv
