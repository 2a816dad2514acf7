// Settings record "DISKMAN" (328 bytes): the camera-grid cell size and the
// tray icon option; most of it is carried without being read.
#pragma once

#include "remote/settings/record_fields.h"

namespace orv {

// Byte layout of DISKMAN. Bytes not named here are carried unchanged.
struct DiskManLayout {
    static constexpr size_t kSize = 328;
    static constexpr Int32Field CellWidth{260};
    static constexpr BoolField TouchedFlag{267};
    static constexpr Int32Field CellHeight{268};
    static constexpr DoubleField UnreadDouble272{272};
    static constexpr BoolField ShowTrayIcon{324};
};

class DiskManRecord : public FixedRecord<DiskManLayout::kSize> {
public:
    using L = DiskManLayout;
    static constexpr const char* kValueName = "DISKMAN";

    // The defaults table.
    DiskManRecord();

    // Camera-grid cell size in pixels: width 60..350, height 60..290.
    static constexpr int32_t kMinCellSize = 60;
    static constexpr int32_t kMaxCellWidth = 350, kDefaultCellWidth = 160;
    static constexpr int32_t kMaxCellHeight = 290, kDefaultCellHeight = 120;
    int32_t CellWidth() const { return get<L::CellWidth>(); }
    void SetCellWidth(int32_t v) { set<L::CellWidth>(v); }
    int32_t CellHeight() const { return get<L::CellHeight>(); }
    void SetCellHeight(int32_t v) { set<L::CellHeight>(v); }

    // Set to 1 by the main window at close and before the Preferences
    // dialog; nothing reads it.
    bool TouchedFlag() const { return get<L::TouchedFlag>(); }
    void SetTouchedFlag(bool v) { set<L::TouchedFlag>(v); }

    // "Show Icon in System Tray"
    bool ShowTrayIcon() const { return get<L::ShowTrayIcon>(); }
    void SetShowTrayIcon(bool v) { set<L::ShowTrayIcon>(v); }

    // Start-up clamp: a width or height out of its range takes its default.
    void ClampCellSize();
};

} // namespace orv
