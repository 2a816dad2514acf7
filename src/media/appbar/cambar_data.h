// CAMBARDATA: the application bar's settings, 84 bytes little-endian, kept in
// the registry as one binary value and used as the bar's settings in memory.
// The padding bytes (9..11, 81..83) are carried as they are.
#pragma once

#include "media/appbar/appbar_types.h"

#include <array>
#include <cstdint>

namespace orv::media {

class CamBarData {
public:
    static constexpr size_t kSize = 84;
    using Bytes = std::array<uint8_t, kSize>;

    // The defaults for a screen of that size.
    CamBarData(int32_t screenWidth, int32_t screenHeight);

    const Bytes& bytes() const { return bytes_; }
    // The longest slide a stored record may ask for (ms).
    static constexpr int32_t kMaxSlideTime = 5000;
    // Takes bytes that were read back; false (and nothing changed) when they
    // do not hold an edge (0..5), a task-bar entry (0..2) and a slide time
    // up to kMaxSlideTime.
    bool Assign(const Bytes& bytes);

    uint32_t RecordSize() const { return u32(0); }                     // 0: 84
    TAppBarEdge Edge() const { return static_cast<TAppBarEdge>(bytes_[4]); }
    void SetEdge(TAppBarEdge e) { bytes_[4] = e; }                      // 4
    TAppBarFlags Flags() const { return bytes_[5]; }
    void SetFlags(TAppBarFlags f) { bytes_[5] = f; }                    // 5
    bool AutoHide() const { return bytes_[6] != 0; }
    void SetAutoHide(bool on) { bytes_[6] = on; }                       // 6
    bool AlwaysOnTop() const { return bytes_[7] != 0; }
    void SetAlwaysOnTop(bool on) { bytes_[7] = on; }                    // 7
    bool SlideEffect() const { return bytes_[8] != 0; }
    void SetSlideEffect(bool on) { bytes_[8] = on; }                    // 8
    int32_t SlideTime() const { return i32(12); }                       // 12: ms
    void SetSlideTime(int32_t ms) { set(12, ms); }
    int32_t HorzSizeInc() const { return i32(16); }                     // 16: width step, 0 = fixed
    void SetHorzSizeInc(int32_t v) { set(16, v); }
    int32_t VertSizeInc() const { return i32(20); }                     // 20: height step, 0 = fixed
    void SetVertSizeInc(int32_t v) { set(20, v); }
    int32_t VertDockSize() const { return i32(24); }                    // 24: width docked left or right
    void SetVertDockSize(int32_t v) { set(24, v); }
    int32_t HorzDockSize() const { return i32(28); }                    // 28: height docked top or bottom
    void SetHorzDockSize(int32_t v) { set(28, v); }
    int32_t FloatLeft() const { return i32(32); }                       // 32..47: the floating rectangle
    int32_t FloatTop() const { return i32(36); }
    int32_t FloatRight() const { return i32(40); }
    int32_t FloatBottom() const { return i32(44); }
    gui::TRect FloatRect() const { return gui::Rect(FloatLeft(), FloatTop(), FloatRight(), FloatBottom()); }
    void SetFloatLeft(int32_t v) { set(32, v); }
    void SetFloatTop(int32_t v) { set(36, v); }
    void SetFloatRight(int32_t v) { set(40, v); }
    void SetFloatBottom(int32_t v) { set(44, v); }
    void SetFloatRect(const gui::TRect& r);
    int32_t MinWidth() const { return i32(48); }                        // 48: floating minimum
    void SetMinWidth(int32_t v) { set(48, v); }
    int32_t MinHeight() const { return i32(52); }                       // 52
    void SetMinHeight(int32_t v) { set(52, v); }
    int32_t MaxWidth() const { return i32(56); }                        // 56: floating maximum
    void SetMaxWidth(int32_t v) { set(56, v); }
    int32_t MaxHeight() const { return i32(60); }                       // 60
    void SetMaxHeight(int32_t v) { set(60, v); }
    int32_t MinVertDockSize() const { return i32(64); }                 // 64
    void SetMinVertDockSize(int32_t v) { set(64, v); }
    int32_t MinHorzDockSize() const { return i32(68); }                 // 68
    void SetMinHorzDockSize(int32_t v) { set(68, v); }
    int32_t MaxVertDockSize() const { return i32(72); }                 // 72
    void SetMaxVertDockSize(int32_t v) { set(72, v); }
    int32_t MaxHorzDockSize() const { return i32(76); }                 // 76
    void SetMaxHorzDockSize(int32_t v) { set(76, v); }
    TAppBarTaskEntry TaskEntry() const { return static_cast<TAppBarTaskEntry>(bytes_[80]); }
    void SetTaskEntry(TAppBarTaskEntry e) { bytes_[80] = e; }           // 80

private:
    uint32_t u32(size_t at) const
    {
        return bytes_[at] | (uint32_t(bytes_[at + 1]) << 8) | (uint32_t(bytes_[at + 2]) << 16) |
               (uint32_t(bytes_[at + 3]) << 24);
    }
    int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
    void set(size_t at, int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }

    Bytes bytes_{};
};

// Where the bar's own load and save keep the record: under the current
// user's root, this key and value.
inline constexpr const char* kCamBarDataKey = "Software\\Quendral\\Tessalyview2\\QuickBar";
inline constexpr const char* kCamBarDataValue = "CAMBARDATA";

// Reads the record back: true when the value holds exactly 84 bytes of a
// valid record; anything else (no key, no value, another size, an edge or
// task-bar entry out of range, a store error) leaves `data` alone.
bool LoadCamBarData(CamBarData& data);
// Writes the record, creating the key; false when the key cannot be opened.
// A failed write is swallowed, as the bar asks.
bool SaveCamBarData(const CamBarData& data);

} // namespace orv::media
