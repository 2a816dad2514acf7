// Caption templates: text with fields in angle brackets, such as
// "<CAMNAME> at <SHORTTIME>", expanded for one picture.
#pragma once

#include <QString>
#include <stdexcept>

namespace orv {

// A template with a "<" and no ">" after it.
class CaptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* UnmatchedBracketText = "Unmatched \"<\" in caption";

// The longest expanded caption.
inline constexpr qsizetype CaptionMaxLength = 255;

// What the fields of one expansion refer to. The date-time is a day count
// from 30 December 1899 (the fraction is the time of day; for negative values
// the whole part is the date and the fraction's magnitude the time); 0 means
// "no date", and the date fields then show sample texts.
struct CaptionFields {
    QString cameraName;
    QString cameraAddress;
    double dateTime = 0;
};

// The text of one field, its name compared without regard to case:
// SPECDATE, SHORTDATE, LONGDATE, SHORTTIME, LONGTIME, CAMNAME, CAMADDRESS;
// any other name stands for itself. Dates use the default QLocale.
QString ExpandCaptionFields(const QString& fieldName, const CaptionFields& fields);

// Replaces every "<name>" of the template by its field and returns the first
// 255 characters. Raises CaptionError(UnmatchedBracketText) for a "<" with
// no ">" after it.
QString ExpandCaption(const QString& captionTemplate, const QString& cameraName,
                      const QString& cameraAddress, double dateTime);

} // namespace orv
