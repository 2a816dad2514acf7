// The 152-byte request record that opens every exchange with the camera host.
//
// Integers are 32-bit little-endian; the three login strings are
// length-prefixed strings of 16 characters and the text one of 32. Bytes the
// host gives no meaning to stay 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

class RequestRecord {
public:
    static constexpr size_t Size = 152;

    // Field offsets on the wire.
    static constexpr size_t CodeOffset = 0;
    static constexpr size_t VersionOffset = 4;    // always 1
    static constexpr size_t UserOffset = 8;       // string[16]
    static constexpr size_t PasswordOffset = 25;  // string[16]
    static constexpr size_t ThirdLoginOffset = 42; // string[16]
    static constexpr size_t ReservedZeroOffset = 60; // always 0
    static constexpr size_t CameraOffset = 64;
    static constexpr size_t ArgAOffset = 72;
    static constexpr size_t ArgBOffset = 76;
    static constexpr size_t ArgCOffset = 80;
    static constexpr size_t ArgDOffset = 84;
    static constexpr size_t ArgEOffset = 88;
    static constexpr size_t TextOffset = 92;      // string[32]
    static constexpr size_t ArgFOffset = 128;

    static constexpr size_t LoginCapacity = 16;
    static constexpr size_t TextCapacity = 32;

    RequestRecord() { bytes_.fill(0); }

    // Fills every field the host reads: code, the constant 1, the login
    // strings (cut to 16), the 0 at 60, camera, arguments A-F and the text
    // (cut to 32).
    static RequestRecord Build(int32_t code, std::string_view user, std::string_view password,
                               std::string_view thirdLogin, int32_t camera, int32_t a, int32_t b,
                               int32_t c, int32_t d, int32_t e, int32_t f, std::string_view text);

    int32_t Code() const { return int32At(CodeOffset); }
    int32_t Camera() const { return int32At(CameraOffset); }
    int32_t ArgA() const { return int32At(ArgAOffset); }
    int32_t ArgB() const { return int32At(ArgBOffset); }
    int32_t ArgE() const { return int32At(ArgEOffset); }
    int32_t ArgF() const { return int32At(ArgFOffset); }
    std::string User() const;
    std::string Password() const;
    std::string ThirdLogin() const;
    std::string Text() const;

    const uint8_t* data() const { return bytes_.data(); }
    const std::array<uint8_t, Size>& bytes() const { return bytes_; }

private:
    int32_t int32At(size_t offset) const;
    std::array<uint8_t, Size> bytes_;
};

} // namespace orv
