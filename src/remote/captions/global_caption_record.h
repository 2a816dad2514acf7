// The caption settings: the single 312-byte record of "globcap.dat", kept as
// bytes with named offsets. Bytes no accessor names (the reserved ones, and
// whatever lies past a string's length inside its field) are carried unchanged.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orv {

class GlobalCaptionRecord {
public:
    static constexpr std::size_t Size = 312;

    // Offsets of the named fields.
    static constexpr std::size_t CaptionsOnOffset = 0;          // bool
    static constexpr std::size_t TemplateOffset = 1;            // string[255]
    static constexpr std::size_t FontNameOffset = 257;          // string[32]
    static constexpr std::size_t FontColorOffset = 292;         // int32 colour value
    static constexpr std::size_t FontSizeOffset = 296;          // int16 points
    static constexpr std::size_t FontStyleOffset = 298;         // style bits
    static constexpr std::size_t WriteOnLastPictureOffset = 299; // bool
    static constexpr std::size_t TransparentOffset = 300;       // bool
    static constexpr std::size_t BackgroundColorOffset = 304;   // int32 colour value
    static constexpr std::size_t PositionOffset = 308;          // 0 top, else bottom
    static constexpr std::size_t AlignmentOffset = 309;         // 0 left, 1 right, 2 centre

    static constexpr std::size_t TemplateMaxLength = 255;
    static constexpr std::size_t FontNameMaxLength = 32;

    // Font style bits.
    static constexpr uint8_t StyleBold = 1;
    static constexpr uint8_t StyleItalic = 2;
    static constexpr uint8_t StyleUnderline = 4;
    static constexpr uint8_t StyleStrikeOut = 8;

    enum Position : uint8_t { PositionTop = 0, PositionBottom = 1 };
    enum Alignment : uint8_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    // All zero: no caption, empty template and font name, black, size 0,
    // top, left, filled background.
    GlobalCaptionRecord() { bytes_.fill(0); }

    std::array<uint8_t, Size>& Bytes() { return bytes_; }
    const std::array<uint8_t, Size>& Bytes() const { return bytes_; }

    bool CaptionsOn() const { return bytes_[CaptionsOnOffset] != 0; }
    void SetCaptionsOn(bool on) { bytes_[CaptionsOnOffset] = on ? 1 : 0; }

    // Text is single-byte (Latin-1); setters cut to the field's length.
    QString CaptionTemplate() const { return string(TemplateOffset, TemplateMaxLength); }
    void SetCaptionTemplate(const QString& text) { setString(TemplateOffset, TemplateMaxLength, text); }
    QString FontName() const { return string(FontNameOffset, FontNameMaxLength); }
    void SetFontName(const QString& name) { setString(FontNameOffset, FontNameMaxLength, name); }

    // Colour values: red in the low byte, then green, then blue.
    uint32_t FontColor() const { return uint32(FontColorOffset); }
    void SetFontColor(uint32_t color) { setUint32(FontColorOffset, color); }
    int16_t FontSize() const;
    void SetFontSize(int16_t points);
    uint8_t FontStyle() const { return bytes_[FontStyleOffset]; }
    void SetFontStyle(uint8_t bits) { bytes_[FontStyleOffset] = bits; }

    bool WriteOnLastPicture() const { return bytes_[WriteOnLastPictureOffset] != 0; }
    void SetWriteOnLastPicture(bool on) { bytes_[WriteOnLastPictureOffset] = on ? 1 : 0; }
    bool TransparentBackground() const { return bytes_[TransparentOffset] != 0; }
    void SetTransparentBackground(bool on) { bytes_[TransparentOffset] = on ? 1 : 0; }
    uint32_t BackgroundColor() const { return uint32(BackgroundColorOffset); }
    void SetBackgroundColor(uint32_t color) { setUint32(BackgroundColorOffset, color); }

    // Raw bytes: any non-zero position means bottom; alignments other than
    // 1 and 2 draw as left.
    uint8_t VerticalPosition() const { return bytes_[PositionOffset]; }
    void SetVerticalPosition(uint8_t position) { bytes_[PositionOffset] = position; }
    uint8_t Alignment() const { return bytes_[AlignmentOffset]; }
    void SetAlignment(uint8_t alignment) { bytes_[AlignmentOffset] = alignment; }

    bool operator==(const GlobalCaptionRecord&) const = default;

private:
    QString string(std::size_t offset, std::size_t maxLength) const;
    void setString(std::size_t offset, std::size_t maxLength, const QString& text);
    uint32_t uint32(std::size_t offset) const;
    void setUint32(std::size_t offset, uint32_t value);

    std::array<uint8_t, Size> bytes_;
};

// The caption settings file in the program folder.
inline constexpr const char* GlobalCaptionFileName = "globcap.dat";

// Reads the record from a file. A missing file gives the all-zero record; a
// short one overlays what it holds on the all-zero record; bytes past the
// first record are ignored. A file that exists but cannot be read raises
// std::runtime_error naming the file; the file itself is never changed.
GlobalCaptionRecord LoadGlobalCaptionRecord(const std::string& path);

// Writes exactly one record (created or replaced whole, never left torn).
// Failure raises std::runtime_error naming the file.
void SaveGlobalCaptionRecord(const std::string& path, const GlobalCaptionRecord& record);

} // namespace orv
