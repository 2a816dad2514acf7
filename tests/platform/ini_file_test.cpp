/*
 * Checks the INI reader: sections and keys match regardless of case, spaces around keys and values
 * are dropped, one pair of matching quotes is stripped, and integers may be written in
 * hexadecimal. Missing keys, unparsable numbers and an absent file give back the default. A second
 * test checks that the program folder is taken from an environment variable, with its trailing
 * slash dropped.
 */
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>

using orv::TIniFile;

TEST(IniFile, SectionsAndKeysMatchWithoutRegardToCase)
{
    orvtest::ScratchHome home;
    // The same key in an earlier section, with a different value, shows that lookups stay within
    // the section asked for.
    std::ofstream(home.file("orvrc.ini")) << "; comment\r\n[other]\r\nregkey=wrong\r\n"
                                           "[SYSTEM]\r\n  Use_HKEY_Machine =  TRUE \r\n"
                                           "regkey=\"\\Software\\X\"\r\ncount=0x10\r\nbad=12ab\r\n"
                                           "empty=\"\"\r\nsingle=''\r\nlone=\"\r\n";
    TIniFile ini(home.file("orvrc.ini"));
    EXPECT_EQ(ini.ReadString("system", "use_hkey_machine", "false"), "TRUE");
    EXPECT_EQ(ini.ReadString("System", "REGKEY", ""), "\\Software\\X");
    EXPECT_EQ(ini.ReadString("system", "missing", "dflt"), "dflt");
    // A quoted empty value is an empty text, not its quotes nor the default;
    // a lone quote is no pair and stays.
    EXPECT_EQ(ini.ReadString("system", "empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("system", "single", "dflt"), "");
    EXPECT_EQ(ini.ReadString("system", "lone", "dflt"), "\"");
    // 0x10 is read as hexadecimal and gives 16. "12ab" is not a whole number, so the default 7
    // comes back and no leading digits are kept.
    EXPECT_EQ(ini.ReadInteger("system", "count", 0), 16);
    EXPECT_EQ(ini.ReadInteger("system", "bad", 7), 7);
    // A file that does not exist reads as empty, so every lookup gives its default.
    EXPECT_EQ(TIniFile(home.file("absent.ini")).ReadString("system", "regkey", "d"), "d");
}

TEST(ProgramFolder, ComesFromTheEnvironmentWithoutTrailingSlash)
{
    orvtest::ScratchHome home;
    // An overwrite flag of 1 replaces any value an earlier test left in the environment.
    setenv("ORVRC_HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(orv::ProgramFolder(), home.path());
}
