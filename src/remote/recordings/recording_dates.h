// Dates of recordings: the 14-digit time stamps inside MJPEG files and the
// hour that starts a recording's file name ("2004123118.MJPG"). Date-times
// are day counts (days since 30 December 1899; platform/text/day_count.h);
// 0 stands for "no valid date".
#pragma once

#include <string>
#include <string_view>

namespace orv {

// YYYYMMDDHHmmss -> date-time; 0 unless the text is 14 digits that make a
// valid date and time.
double ParseTimestamp(std::string_view digits);

// The date and hour of the first ten characters YYYYMMDDHH of a file name
// (minutes and seconds 0); 0 when they are not a valid date and hour.
double DateFromFileName(std::string_view fileName);

// 0..99 as two digits ("07"); any other value raises RecordingError
// "Twostring out of range".
std::string TwoDigitString(int value);

} // namespace orv
