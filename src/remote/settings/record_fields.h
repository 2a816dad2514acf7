// Typed fields over a fixed-size byte record. A field knows its offset and
// width; a record reads and writes it in place, so every byte outside the
// fields a caller touches stays exactly as it was read.
//
// Integers and floats are little-endian; a string[N] is a length byte followed
// by up to N single-byte (Windows-1252) characters, held here in a std::string of
// those raw bytes. Lengths read are clamped to the field; texts written are
// cut to it, and the bytes after the new length are left alone.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace orv {

// One byte, 0 = false; written as 0 or 1, read as "not zero".
struct BoolField {
    size_t offset;
    static constexpr size_t width = 1;
    bool read(const uint8_t* rec) const { return rec[offset] != 0; }
    void write(uint8_t* rec, bool v) const { rec[offset] = v ? 1 : 0; }
};

struct ByteField {
    size_t offset;
    static constexpr size_t width = 1;
    uint8_t read(const uint8_t* rec) const { return rec[offset]; }
    void write(uint8_t* rec, uint8_t v) const { rec[offset] = v; }
};

// A 16-bit little-endian integer.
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

struct Int32Field {
    size_t offset;
    static constexpr size_t width = 4;
    int32_t read(const uint8_t* rec) const
    {
        const uint8_t* p = rec + offset;
        return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                    | uint32_t(p[3]) << 24);
    }
    void write(uint8_t* rec, int32_t v) const
    {
        auto u = static_cast<uint32_t>(v);
        for (size_t i = 0; i < 4; ++i)
            rec[offset + i] = static_cast<uint8_t>(u >> (8 * i));
    }
};

// IEEE 754 double, little-endian.
struct DoubleField {
    size_t offset;
    static constexpr size_t width = 8;
    double read(const uint8_t* rec) const
    {
        uint64_t u = 0;
        for (size_t i = 0; i < 8; ++i)
            u |= uint64_t(rec[offset + i]) << (8 * i);
        return std::bit_cast<double>(u);
    }
    void write(uint8_t* rec, double v) const
    {
        auto u = std::bit_cast<uint64_t>(v);
        for (size_t i = 0; i < 8; ++i)
            rec[offset + i] = static_cast<uint8_t>(u >> (8 * i));
    }
};

// A length-prefixed string of up to `capacity` characters (capacity + 1 bytes).
struct StringField {
    size_t offset;
    size_t capacity;
    constexpr size_t widthInBytes() const { return capacity + 1; }
    std::string read(const uint8_t* rec) const
    {
        size_t n = std::min<size_t>(rec[offset], capacity);
        return std::string(reinterpret_cast<const char*>(rec + offset + 1), n);
    }
    void write(uint8_t* rec, std::string_view v) const
    {
        size_t n = std::min(v.size(), capacity);
        rec[offset] = static_cast<uint8_t>(n);
        if (n)
            std::memcpy(rec + offset + 1, v.data(), n);
    }
};

template <typename F>
constexpr size_t fieldEnd(const F& f)
{
    if constexpr (std::is_same_v<F, StringField>)
        return f.offset + f.widthInBytes();
    else
        return f.offset + F::width;
}

// The byte array of one record and typed access to it. Fields are template
// arguments, so a field that does not fit the record fails to compile.
template <size_t N>
class FixedRecord {
public:
    static constexpr size_t kSize = N;
    using Bytes = std::array<uint8_t, N>;

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }

    friend bool operator==(const FixedRecord&, const FixedRecord&) = default;

    // Constant bytes of a defaults table: `data` copied at `offset`.
    struct Patch {
        size_t offset;
        std::string_view data;
    };
    template <size_t K>
    static constexpr bool patchesFit(const std::array<Patch, K>& patches)
    {
        for (const Patch& p : patches)
            if (p.offset + p.data.size() > N)
                return false;
        return true;
    }

protected:
    FixedRecord() : bytes_{} {}

    template <auto F>
    auto get() const
    {
        static_assert(fieldEnd(F) <= N, "field lies outside the record");
        return F.read(bytes_.data());
    }

    template <auto F, typename V>
    void set(V value)
    {
        static_assert(fieldEnd(F) <= N, "field lies outside the record");
        F.write(bytes_.data(), value);
    }

    // A field chosen at run time (a table row, an entry of a repeated group);
    // one that does not fit the record raises std::out_of_range.
    template <typename F>
    auto getAt(const F& field) const
    {
        checkFits(field);
        return field.read(bytes_.data());
    }

    template <typename F, typename V>
    void setAt(const F& field, V value)
    {
        checkFits(field);
        field.write(bytes_.data(), value);
    }

    template <size_t K>
    void applyPatches(const std::array<Patch, K>& patches)
    {
        for (const Patch& p : patches)
            std::memcpy(bytes_.data() + p.offset, p.data.data(), p.data.size());
    }

private:
    template <typename F>
    static void checkFits(const F& field)
    {
        if (fieldEnd(field) > N)
            throw std::out_of_range("record field at " + std::to_string(field.offset) + " lies outside the record");
    }

    Bytes bytes_;
};

} // namespace orv
