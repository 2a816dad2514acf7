// The status texts a user sees after "Connect Failure : code was ".
#include "remote/protocol/remote_error_text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using orv::RemoteErrorText;

// Even codes 802 to 844 each have their own text, and 801 gives an empty text. The codes 816 and
// 820, the odd code 803 and codes outside the range, including 0 and -1, all give "Unknown error".
// Several texts equal message table entries, such as "To many clients".
TEST(RemoteErrorText, EveryStatusHasItsText)
{
    const std::vector<std::pair<int, std::string>> table = {
        {801, ""},
        {802, "Authorization Failure - check username and/or password"},
        {804, "Configuration has changed"},
        {806, "Cam out of range"},
        {808, "No data"},
        {810, "Not supported"},
        {812, "Illegal Request"},
        {814, "Protocol Mismatch"},
        {818, "No Pic Available"},
        {822, "To many clients"},
        {824, "File read error"},
        {826, "Communications timeout"},
        {828, "Request in progress"},
        {830, "Aborted"},
        {832, "Comm error #1 - failed to connect"},
        {834, "Comm error #2"},
        {836, "Comm error #3"},
        {838, "Comm error #4"},
        {840, "Comm error #5"},
        {842, "Comm error #6"},
        {844, "Connect failure"},
        {816, "Unknown error"},
        {820, "Unknown error"},
        {803, "Unknown error"},
        {900, "Unknown error"},
        {0, "Unknown error"},
        {-1, "Unknown error"},
    };
    // The code is streamed into each failure, so every wrong entry is reported separately.
    for (const auto& [code, text] : table)
        EXPECT_EQ(RemoteErrorText(code), text) << code;
}
