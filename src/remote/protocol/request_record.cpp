#include "remote/protocol/request_record.h"

#include "remote/protocol/wire_bytes.h"

namespace orv {

RequestRecord RequestRecord::Build(int32_t code, std::string_view user, std::string_view password,
                                   std::string_view thirdLogin, int32_t camera, int32_t a,
                                   int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                   std::string_view text)
{
    RequestRecord r;
    uint8_t* p = r.bytes_.data();
    WriteInt32LE(p + CodeOffset, code);
    WriteInt32LE(p + VersionOffset, 1);
    WriteShortString(p + UserOffset, LoginCapacity, user);
    WriteShortString(p + PasswordOffset, LoginCapacity, password);
    WriteShortString(p + ThirdLoginOffset, LoginCapacity, thirdLogin);
    WriteInt32LE(p + ReservedZeroOffset, 0);
    WriteInt32LE(p + CameraOffset, camera);
    WriteInt32LE(p + ArgAOffset, a);
    WriteInt32LE(p + ArgBOffset, b);
    WriteInt32LE(p + ArgCOffset, c);
    WriteInt32LE(p + ArgDOffset, d);
    WriteInt32LE(p + ArgEOffset, e);
    WriteShortString(p + TextOffset, TextCapacity, text);
    WriteInt32LE(p + ArgFOffset, f);
    return r;
}

int32_t RequestRecord::int32At(size_t offset) const { return ReadInt32LE(bytes_.data() + offset); }

std::string RequestRecord::User() const { return ReadShortString(bytes_.data() + UserOffset, LoginCapacity); }
std::string RequestRecord::Password() const
{
    return ReadShortString(bytes_.data() + PasswordOffset, LoginCapacity);
}
std::string RequestRecord::ThirdLogin() const
{
    return ReadShortString(bytes_.data() + ThirdLoginOffset, LoginCapacity);
}
std::string RequestRecord::Text() const { return ReadShortString(bytes_.data() + TextOffset, TextCapacity); }

} // namespace orv
