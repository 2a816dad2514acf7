// The caption settings: the single 312-byte record of "globcap.dat", kept as
// bytes with named offsets. Bytes no accessor names (the reserved ones, and
// whatever lies past a string's length inside its field) are carried unchanged.
#pragma once

#include "platform/text/windows1252.h"
#include "remote/settings/record_fields.h"

#include <QString>
#include <cstdint>
#include <string>

namespace orv {

// Byte layout of globcap.dat. Bytes not named here are carried unchanged.
struct GlobalCaptionLayout {
    static constexpr size_t kSize = 312;
    static constexpr BoolField CaptionsOn{0};
    static constexpr StringField Template{1, 255};
    static constexpr StringField FontName{257, 32};
    static constexpr Int32Field FontColor{292};       // colour value
    static constexpr Int16Field FontSize{296};        // points
    static constexpr ByteField FontStyle{298};        // style bits
    static constexpr BoolField WriteOnLastPicture{299};
    static constexpr BoolField Transparent{300};
    static constexpr Int32Field BackgroundColor{304}; // colour value
    static constexpr ByteField Position{308};         // 0 top, else bottom
    static constexpr ByteField Alignment{309};        // 0 left, 1 right, 2 centre
};

class GlobalCaptionRecord : public FixedRecord<GlobalCaptionLayout::kSize> {
public:
    using L = GlobalCaptionLayout;

    // Font style bits.
    static constexpr uint8_t StyleBold = 1;
    static constexpr uint8_t StyleItalic = 2;
    static constexpr uint8_t StyleUnderline = 4;
    static constexpr uint8_t StyleStrikeOut = 8;

    enum Position : uint8_t { PositionTop = 0, PositionBottom = 1 };
    enum Alignment : uint8_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    // All zero: no caption, empty template and font name, black, size 0,
    // top, left, filled background.
    GlobalCaptionRecord() = default;

    bool CaptionsOn() const { return get<L::CaptionsOn>(); }
    void SetCaptionsOn(bool on) { set<L::CaptionsOn>(on); }

    // Text is single-byte (Windows-1252: other characters become "?");
    // setters cut to the field's length.
    QString CaptionTemplate() const { return FromWindows1252(get<L::Template>()); }
    void SetCaptionTemplate(const QString& text) { set<L::Template>(ToWindows1252(text)); }
    QString FontName() const { return FromWindows1252(get<L::FontName>()); }
    void SetFontName(const QString& name) { set<L::FontName>(ToWindows1252(name)); }

    // Colour values: red in the low byte, then green, then blue.
    uint32_t FontColor() const { return static_cast<uint32_t>(get<L::FontColor>()); }
    void SetFontColor(uint32_t color) { set<L::FontColor>(static_cast<int32_t>(color)); }
    int16_t FontSize() const { return get<L::FontSize>(); }
    void SetFontSize(int16_t points) { set<L::FontSize>(points); }
    uint8_t FontStyle() const { return get<L::FontStyle>(); }
    void SetFontStyle(uint8_t bits) { set<L::FontStyle>(bits); }

    bool WriteOnLastPicture() const { return get<L::WriteOnLastPicture>(); }
    void SetWriteOnLastPicture(bool on) { set<L::WriteOnLastPicture>(on); }
    bool TransparentBackground() const { return get<L::Transparent>(); }
    void SetTransparentBackground(bool on) { set<L::Transparent>(on); }
    uint32_t BackgroundColor() const { return static_cast<uint32_t>(get<L::BackgroundColor>()); }
    void SetBackgroundColor(uint32_t color) { set<L::BackgroundColor>(static_cast<int32_t>(color)); }

    // Raw bytes: any non-zero position means bottom; alignments other than
    // 1 and 2 draw as left.
    uint8_t VerticalPosition() const { return get<L::Position>(); }
    void SetVerticalPosition(uint8_t position) { set<L::Position>(position); }
    uint8_t Alignment() const { return get<L::Alignment>(); }
    void SetAlignment(uint8_t alignment) { set<L::Alignment>(alignment); }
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
