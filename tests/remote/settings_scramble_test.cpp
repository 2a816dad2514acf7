/*
 * Checks the reversible password scrambling. The text is reversed, then each byte gets 1, 2, 3, 0,
 * 1, … added by position, wrapping modulo 256. Unscrambling must undo scrambling and the reverse.
 */
#include "remote/settings/password_scramble.h"

#include <gtest/gtest.h>

using orv::ScramblePassword;
using orv::UnscramblePassword;

TEST(PasswordScramble, ReversesThenAddsPositionModFour)
{
    struct Case {
        std::string plain, scrambled;
    };
    // "abc" reverses to "cba", and adding 1, 2, 3 gives "ddd". "\xff" plus 1 wraps to 0, so a
    // scrambled text can contain zero bytes; those expectations are built with explicit lengths.
    const Case cases[] = {
        {"", ""},
        {"abc", "ddd"},
        {"a", "b"},
        {"abcd", "eeea"},      // "dcba" + 1, 2, 3, 0
        {"aaaaa", "bcdab"},    // the fifth position adds 1 again
        {"\xff", std::string("\x00", 1)},
        {"\xfe\xff", std::string("\x00\x00", 2)}, // "\xff\xfe" + 1, 2 wraps to 0, 0
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ScramblePassword(k.plain), k.scrambled) << k.plain;
        EXPECT_EQ(UnscramblePassword(k.scrambled), k.plain) << k.plain;
    }
}

TEST(PasswordScramble, UnscrambleUndoesScrambleForEveryText)
{
    // Covers all 256 byte values, plus runs of 0xfe from 1 to 9 bytes long, so the position
    // offsets cycle through four more than twice and each addition can wrap.
    std::vector<std::string> texts = {"", "x", "pass word", "123456789", "\xfd\xfe\xff", "\xff\xff\xff\xff\xff"};
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    texts.push_back(everyByte);
    for (size_t n = 1; n <= 9; ++n)
        texts.push_back(std::string(n, '\xfe'));
    for (const std::string& t : texts) {
        EXPECT_EQ(UnscramblePassword(ScramblePassword(t)), t);
        // Checks both orders, so any byte string, not only scrambler output, must unscramble to a
        // text that scrambles back to it.
        EXPECT_EQ(ScramblePassword(UnscramblePassword(t)), t);
    }
}
