// A 16-bit little-endian integer field, beside the field types of the
// settings records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

struct Int16Field {
    size_t offset;
    static constexpr size_t width = 2;
    int16_t read(const uint8_t* rec) const
    {
        return static_cast<int16_t>(uint16_t(rec[offset]) | uint16_t(rec[offset + 1]) << 8);
    }
    void write(uint8_t* rec, int16_t v) const
    {
        const auto u = static_cast<uint16_t>(v);
        rec[offset] = static_cast<uint8_t>(u);
        rec[offset + 1] = static_cast<uint8_t>(u >> 8);
    }
};

} // namespace orv
