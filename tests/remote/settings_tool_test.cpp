// orvrc-settings: CONFIG by field name through the settings store, as the
// demo uses it.
#include "remote/settings/tregconfig.h"
#include "settings/config_fields.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orv;

namespace {

struct ToolRun {
    // Stays -1 on a timeout or an abnormal exit, so a crash or hang can never pass as exit code 0.
    int exitCode = -1;
    std::string out, err;
};

// Runs orvrc-settings from the test binary's own folder and waits up to 30 seconds. On timeout,
// out and err stay empty.
ToolRun RunTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/orvrc-settings", arguments);
    ToolRun run;
    if (!tool.waitForFinished(30000))
        return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput().toStdString();
    run.err = tool.readAllStandardError().toStdString();
    return run;
}

} // namespace

// SetConfigField returns an empty string on success and the error text otherwise. A failed
// assignment leaves the earlier value in place, which is why port still reads 8888 after
// "port=88x".
TEST(SettingsTool, FieldsByNameGoThroughTheRecord)
{
    ConfigRecord config;
    const struct {
        const char* assignment;
        const char* error; // "" = set
    } cases[] = {
        {"host=cameras.example", ""},
        {"port=8888", ""},
        {"refresh=200", ""},
        {"autoconnect=1", ""},
        {"width=-5", ""}, // the record takes what it is given; the client bounds it
        {"port=88x", "bad value for port: 88x"},
        {"port=", "bad value for port: "},
        {"autoconnect=yes", "bad value for autoconnect: yes"},
        {"colour=red", "unknown field: colour"},
        {"host", "expected name=value: host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvtools::SetConfigField(config, c.assignment), c.error) << c.assignment;
    EXPECT_EQ(config.HostAddress(), "cameras.example");
    EXPECT_EQ(config.HostPort(), 8888);
    EXPECT_EQ(config.RefreshInterval(), 200);
    EXPECT_TRUE(config.AutoConnect());
    EXPECT_EQ(config.WindowWidth(), -5);
    EXPECT_EQ(orvtools::ShowConfigField(config, "port"), "8888");
    EXPECT_EQ(orvtools::ShowConfigField(config, "autoconnect"), "1");
}

// The tool is a separate process using the same scratch home, so reading through tregconfig here
// checks that it wrote where the client reads. The expected record is the defaults plus the named
// fields, which shows that set edits the stored record.
TEST(SettingsTool, SetWritesTheRecordTheClientReadsAndShowPrintsIt)
{
    orvtest::ScratchHome home;
    const ToolRun set = RunTool({"set", "host=127.0.0.1", "port=8888", "user=u", "password=p", "refresh=200",
                             "autoconnect=1"});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    ConfigRecord expected; // the defaults, then the fields named
    expected.SetHostAddress("127.0.0.1");
    expected.SetHostPort(8888);
    expected.SetUserName("u");
    expected.SetPassword("p");
    expected.SetRefreshInterval(200);
    expected.SetAutoConnect(true);
    tregconfig store;
    ConfigRecord stored;
    store.ReadConfig(stored);
    EXPECT_EQ(stored, expected);

    const ToolRun show = RunTool({"show"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    for (const char* line : {"host=127.0.0.1\n", "port=8888\n", "user=u\n", "refresh=200\n", "autoconnect=1\n",
                             "width=640\n"})
        EXPECT_NE(show.out.find(line), std::string::npos) << line << " in\n" << show.out;

    // A bad field changes nothing.
    const ToolRun bad = RunTool({"set", "port=9999", "colour=red"});
    // Exit code 2 for one bad field. The valid port=9999 given with it is not written either, so
    // port still reads 8888.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown field: colour"), std::string::npos) << bad.err;
    store.ReadConfig(stored);
    EXPECT_EQ(stored.HostPort(), 8888);
}

// Texts go into the record in its single-byte code page (Windows-1252) and
// come out as UTF-8; a character the record cannot hold is refused and
// nothing is written; a folder keeps the file system's bytes.
TEST(SettingsTool, TextsAreStoredInWindows1252AndACharacterWithoutAByteIsRefused)
{
    orvtest::ScratchHome home;
    // In Windows-1252, € is stored as byte 0x80 and ä, ö as 0xe4 and 0xf6. The data folder keeps
    // its UTF-8 bytes 0xc3 0xa4 as given.
    const ToolRun set = RunTool({"set", QString::fromUtf8("password=p\u20acssw\u20acrd"),
                                 QString::fromUtf8("user=p\u00e4ssw\u00f6rd"),
                                 QString::fromUtf8("datafolder=/srv/c\u00e4ms")});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    tregconfig store;
    ConfigRecord stored;
    store.ReadConfig(stored);
    EXPECT_EQ(stored.Password(), "p\x80ssw\x80rd");
    EXPECT_EQ(stored.UserName(), "p\xe4ssw\xf6rd");
    EXPECT_EQ(stored.DataFolder(), "/srv/c\xc3\xa4ms");

    const ToolRun show = RunTool({"show"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("password=p\u20acssw\u20acrd\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("user=p\u00e4ssw\u00f6rd\n"), std::string::npos) << show.out;

    // U+2713 has no Windows-1252 byte, so the whole set is refused, including the valid port, and
    // the stored record stays as before.
    const ToolRun refused = RunTool({"set", "port=9999", QString::fromUtf8("password=p\u2713ss")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("password: the character U+2713 cannot be stored"), std::string::npos)
        << refused.err;
    const ConfigRecord before = stored;
    store.ReadConfig(stored);
    EXPECT_EQ(stored, before);
}
