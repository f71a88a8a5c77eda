/*
 * Checks, with tables of cases, how an error message gets its closing full stop and how a file's
 * name is put into a reason.
 */
#include "run/PatchError.h"

#include <gtest/gtest.h>

TEST(ErrorDisplayText, AddsAFullStopUnlessTheLastByteSortsAtOrBeforeIt)
{
    // The full stop is byte 0x2E: comma (0x2C) and blank (0x20) sort before it and get none, slash
    // (0x2F) gets one. Japanese text ends in a byte above 0x7F, so bytes must compare as unsigned.
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"ファイル a.pdf は開けません", "ファイル a.pdf は開けません."},
        {"ファイル  を作成できません", "ファイル  を作成できません."},
        {"Disk full", "Disk full."},
        {"Ends in a dot.", "Ends in a dot."},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a slash/", "Ends in a slash/."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << c.message;
}

TEST(ReasonWithName, PutsTheNameForEachPercentSAndKeepsOtherTextAsItIs)
{
    // ReasonText keeps the %s within its own text from being taken for the name; only the one
    // added after it is replaced.
    const struct {
        std::string reason, shown;
    } cases[] = {
        {"%s is damaged; %s: no xref", "'a'$'\\n''b' is damaged; 'a'$'\\n''b': no xref"},
        {ReasonText("100% of %s%") + " in %s", "100% of %s% in 'a'$'\\n''b'"},
        {"ends in %", "ends in %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonWithName(c.reason, "'a'$'\\n''b'"), c.shown) << c.reason;
}
