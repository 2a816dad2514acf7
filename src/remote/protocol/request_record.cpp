/*
 * Builds the request record that opens each exchange from a request code, the three login strings
 * and the request's arguments, setting each field at its layout offset.
 */
#include "remote/protocol/request_record.h"

namespace orv {

RequestRecord RequestRecord::Build(int32_t code, std::string_view user, std::string_view password,
                                   std::string_view thirdLogin, const RequestArguments& args)
{
    RequestRecord r;
    r.set<L::Code>(code);
    // The version is always 1 and the reserved word always 0, whatever the arguments.
    r.set<L::Version>(int32_t(1));
    r.set<L::User>(user);
    r.set<L::Password>(password);
    r.set<L::ThirdLogin>(thirdLogin);
    r.set<L::ReservedZero>(int32_t(0));
    r.set<L::Camera>(args.camera);
    r.set<L::ArgA>(args.a);
    r.set<L::ArgB>(args.b);
    r.set<L::ArgC>(args.c);
    r.set<L::ArgD>(args.d);
    r.set<L::ArgE>(args.e);
    // The text is written through a view of the argument's string.
    r.set<L::Text>(std::string_view(args.text));
    r.set<L::ArgF>(args.f);
    return r;
}

} // namespace orv
