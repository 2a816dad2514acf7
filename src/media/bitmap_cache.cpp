/*
 * Keeps every cached bitmap in one function-local vector, where entries own their bitmaps through
 * unique_ptr. Because of that, erasing an entry never moves a bitmap another caller still points
 * to. Acquire and Release pair up by pointer, and the size is matched only after clamping.
 */
#include "media/bitmap_cache.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orv::media {

namespace {
struct Entry {
    std::unique_ptr<gui::TBitmap> bitmap;
    int uses = 0;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

gui::TBitmap* TBitmapCache::Acquire(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    auto& entries = Entries();
    for (Entry& e : entries)
        if (e.bitmap->Width() == width && e.bitmap->Height() == height) {
            ++e.uses;
            return e.bitmap.get();
        }
    entries.push_back({std::make_unique<gui::TBitmap>(width, height), 1});
    return entries.back().bitmap.get();
}

void TBitmapCache::Release(gui::TBitmap*& bitmap)
{
    // A null pointer is left alone before any lookup.
    if (!bitmap)
        return;
    auto& entries = Entries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.bitmap.get() == bitmap; });
    // The caller's pointer is cleared even when the bitmap is not in the cache; then no count
    // changes.
    bitmap = nullptr;
    if (it != entries.end() && --it->uses == 0)
        entries.erase(it);
}

int TBitmapCache::UseCount(int width, int height)
{
    for (const Entry& e : Entries())
        if (e.bitmap->Width() == width && e.bitmap->Height() == height)
            return e.uses;
    return 0;
}

} // namespace orv::media
