// One process-wide cache of off-screen bitmaps, keyed by size: controls of
// the same size share one bitmap to paint into before they copy it to the
// screen. Each bitmap has a use count; the last release frees it.
#pragma once

#include "gui/canvas.h"

namespace orv::media {

class TBitmapCache {
public:
    // The cached bitmap of this size (its count goes up by 1) or a new one
    // (count 1). Sides below 1 are taken as 1.
    static gui::TBitmap* Acquire(int width, int height);
    // Lowers the bitmap's count, frees it at 0, and clears the caller's
    // pointer (a released bitmap is not the caller's any more). A null
    // pointer is left alone.
    static void Release(gui::TBitmap*& bitmap);
    // The use count of the cached bitmap of this size; 0 when there is none.
    static int UseCount(int width, int height);
};

} // namespace orv::media
