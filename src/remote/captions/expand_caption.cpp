/*
 * Expands caption templates: ExpandCaption copies plain characters, hands the name between each
 * "<" and the next ">" to ExpandCaptionFields, and cuts the result to CaptionMaxLength. The name
 * fields return before any date is computed; the date fields convert the day count and format it
 * with the default locale. LongTimeFormat removes the zone token from the locale's long time
 * format before it is used.
 */
#include "remote/captions/expand_caption.h"

#include "platform/text/day_count.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

namespace orv {
namespace {

// 0 means "no date": the date fields then show sample texts.
std::optional<QDateTime> CaptionDateTime(double value)
{
    // Only exactly 0 counts as no date; every other value goes to DateTimeFromDayCount.
    return value == 0 ? std::nullopt : DateTimeFromDayCount(value);
}

// The locale's long time format without its time-zone part: a day-count
// date-time has no zone.
QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Quotes are copied and toggle literal mode, so a quoted "t" is kept as text.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            result += c;
            continue;
        }
        // A run of "t" letters is skipped as one zone token, and the spaces before it are dropped:
        // "HH:mm:ss t" becomes "HH:mm:ss".
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
    }
    // Trimming removes the space left when the zone token came first.
    return result.trimmed();
}

} // namespace

QString ExpandCaptionFields(const QString& fieldName, const CaptionFields& fields)
{
    const auto is = [&](const char* name) {
        return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("CAMNAME"))
        return fields.cameraName;
    if (is("CAMADDRESS"))
        return fields.cameraAddress;

    const std::optional<QDateTime> when = CaptionDateTime(fields.dateTime);
    const QLocale locale;
    if (is("SPECDATE"))
        return when ? when->toString(QStringLiteral("yyyyMMddHHmmss")) : QStringLiteral("YYYYMMDDHHmmss");
    if (is("SHORTDATE"))
        return when ? locale.toString(when->date(), QLocale::ShortFormat) : QStringLiteral("--/--");
    if (is("LONGDATE"))
        return when ? locale.toString(when->date(), QLocale::LongFormat) : QStringLiteral("------");
    if (is("SHORTTIME"))
        return when ? locale.toString(when->time(), QLocale::ShortFormat) : QStringLiteral("--:--");
    if (is("LONGTIME"))
        return when ? locale.toString(when->time(), LongTimeFormat(locale)) : QStringLiteral("--:--:--");
    // An unknown name comes back without its brackets: "<FOO>" gives "FOO" and "<>" gives an empty
    // string.
    return fieldName;
}

QString ExpandCaption(const QString& captionTemplate, const QString& cameraName,
                      const QString& cameraAddress, double dateTime)
{
    const CaptionFields fields{cameraName, cameraAddress, dateTime};
    QString result;
    qsizetype pos = 0;
    while (pos < captionTemplate.size()) {
        if (captionTemplate[pos] != u'<') {
            result += captionTemplate[pos++];
            continue;
        }
        // The first ">" after the "<" closes the field, so "<a<b>" gives the name "a<b".
        const qsizetype close = captionTemplate.indexOf(u'>', pos);
        if (close < 0)
            throw CaptionError(UnmatchedBracketText);
        result += ExpandCaptionFields(captionTemplate.mid(pos + 1, close - pos - 1), fields);
        pos = close + 1;
    }
    qsizetype length = std::min(result.size(), CaptionMaxLength);
    // This runs only when the result exceeds 255, so length is 255 here; a high surrogate at
    // position 254 is dropped so that no half pair remains.
    if (length < result.size() && result[length - 1].isHighSurrogate())
        --length; // never leave half a character
    result.truncate(length);
    return result;
}

} // namespace orv
