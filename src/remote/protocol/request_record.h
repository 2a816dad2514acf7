// The 152-byte request record that opens every exchange with the camera host.
//
// Integers are 32-bit little-endian; the three login strings are
// length-prefixed strings of 16 characters and the text one of 32. The
// builder writes only the fields below; every other byte stays 0.
#pragma once

#include "remote/settings/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

struct RequestLayout {
    static constexpr size_t kSize = 152;
    static constexpr Int32Field Code{0};
    static constexpr Int32Field Version{4};             // always 1
    static constexpr StringField User{8, 16};
    static constexpr StringField Password{25, 16};
    static constexpr StringField ThirdLogin{42, 16};
    static constexpr Int32Field ReservedZero{60};       // always 0
    static constexpr Int32Field Camera{64};             // 1-based; 0 = the whole host
    static constexpr Int32Field ArgA{72};
    static constexpr Int32Field ArgB{76};
    static constexpr Int32Field ArgC{80};
    static constexpr Int32Field ArgD{84};
    static constexpr Int32Field ArgE{88};
    static constexpr StringField Text{92, 32};
    static constexpr Int32Field ArgF{128};
};

// The arguments of one request besides its code and the login strings.
struct RequestArguments {
    int32_t camera = 0;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    std::string text;
};

class RequestRecord : public FixedRecord<RequestLayout::kSize> {
public:
    using L = RequestLayout;

    RequestRecord() = default;

    static RequestRecord Build(int32_t code, std::string_view user, std::string_view password,
                               std::string_view thirdLogin, const RequestArguments& args);

    int32_t Code() const { return get<L::Code>(); }
    int32_t Camera() const { return get<L::Camera>(); }
    int32_t ArgA() const { return get<L::ArgA>(); }
    int32_t ArgB() const { return get<L::ArgB>(); }
    int32_t ArgE() const { return get<L::ArgE>(); }
    int32_t ArgF() const { return get<L::ArgF>(); }
    std::string User() const { return get<L::User>(); }
    std::string Password() const { return get<L::Password>(); }
    std::string ThirdLogin() const { return get<L::ThirdLogin>(); }
    std::string Text() const { return get<L::Text>(); }
};

} // namespace orv
