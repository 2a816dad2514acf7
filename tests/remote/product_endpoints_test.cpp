// The product's endpoints and the switches that point them elsewhere.
#include "remote/messages/messages.h"
#include "remote/messages/product_endpoints.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A value is accepted only when it has a non-empty host and, if a colon follows, a port made only
// of digits in 1..65535; without a port, the port is 25.
TEST(ProductEndpoints, AMailServerIsAHostWithAnOptionalPort)
{
    struct Case {
        std::string value;
        bool ok;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:2525", true, "127.0.0.1", 2525},
        {"mail.example.invalid", true, "mail.example.invalid", 25},
        {"localhost:1", true, "localhost", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"localhost:65536", false, "", 0},
        {"localhost:0", false, "", 0},
        {"localhost:", false, "", 0},
        {"localhost:25x", false, "", 0},
        {"localhost:-25", false, "", 0},
        {":25", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        // The sentinel host and port show that a rejected value leaves the address exactly as it
        // was.
        MailServerAddress address{"unchanged", 7};
        EXPECT_EQ(ParseMailServer(c.value, address), c.ok) << c.value;
        EXPECT_EQ(address.host, c.ok ? c.host : "unchanged") << c.value;
        EXPECT_EQ(address.port, c.ok ? c.port : 7) << c.value;
    }
}

// Each ScopedEnv sets a variable for its scope. Usable values replace the defaults, while an empty
// URL and the out-of-range port 99999 fall back to the table's version address and kMailServer on
// port 25.
TEST(ProductEndpoints, TheSwitchesReplaceThePlaceholdersOnlyWithUsableValues)
{
    {
        orvtest::ScopedEnv url("ORVRC_VERSION_URL", "http://127.0.0.1:8080/v.txt");
        orvtest::ScopedEnv mail("ORVRC_MAIL_SERVER", "127.0.0.1:2525");
        EXPECT_EQ(VersionFileUrl(), "http://127.0.0.1:8080/v.txt");
        EXPECT_EQ(MailServerEndpoint().host, "127.0.0.1");
        EXPECT_EQ(MailServerEndpoint().port, 2525);
    }
    orvtest::ScopedEnv url("ORVRC_VERSION_URL", "");
    orvtest::ScopedEnv mail("ORVRC_MAIL_SERVER", "127.0.0.1:99999");
    EXPECT_EQ(VersionFileUrl(), LoadResString(msg::VersionFileAddress));
    EXPECT_EQ(MailServerEndpoint().host, kMailServer);
    EXPECT_EQ(MailServerEndpoint().port, 25);
}

} // namespace
} // namespace orv
