// The text of the settings records, the record files and the host protocol:
// one byte a character, in the Windows-1252 code page the records and the
// wire were made for. Every conversion between such bytes and Qt text goes
// through these two functions.
//
// Bytes 0x00-0x7F are ASCII and 0xA0-0xFF the Latin-1 letters and signs;
// 0x80-0x9F hold the code page's own characters ("€" is 0x80, "Š" 0x8A ...).
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) decode to the control character of the same value and encode back
// to it, so that every byte string survives a decode and an encode.
//
// Paths are not such text: a folder or file name is the file system's own
// bytes (platform/files/path_text.h), also where a record holds one.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace orv {

// Never fails: every byte is a character.
QString FromWindows1252(std::string_view bytes);

// One byte per character. A character no byte can hold becomes "?" and
// *fits (when given) turns false; callers that store what the user typed
// check first and refuse such text (the first such character is
// *firstMisfit when given).
std::string ToWindows1252(QStringView text, bool* fits = nullptr, char32_t* firstMisfit = nullptr);

// A byte that decodes to a control character: 0x00-0x1F, 0x7F and the five
// undefined bytes of 0x80-0x9F.
bool IsWindows1252ControlByte(unsigned char byte);

} // namespace orv
