/*
 * Checks that TPreferencesSearch gives the same answer however its input is cut into blocks. Look
 * feeds a text in pieces and returns what Finish reports, and the test compares every split with
 * the expected form and its shown text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "patch/PreferencesLook.h"

namespace {

// Feeds `text` in pieces of `piece` bytes, the first one `first` long.
TPreferencesLook Look(const std::string& text, std::size_t first, std::size_t piece)
{
    TPreferencesSearch search;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // With `first` at 0 the search gets an empty block to begin with; with the full length the
    // loop does not run and `piece` has no effect.
    std::size_t at = std::min(first, text.size());
    search.Feed(bytes, at);
    for (; at < text.size(); at += piece)
        search.Feed(bytes + at, std::min(piece, text.size() - at));
    return search.Finish();
}

// Each form, alone and after look-alikes, wherever the blocks split it: the same answer as the
// whole text in one block.
TEST(PreferencesSearch, FindsTheFirstFormWhereverTheBlocksSplitIt)
{
    // Longer than the largest piece of 64, so some splits have a whole block of filler between the
    // look-alikes and the real form.
    const std::string filler(70, '.');
    // `shown` has each run of white space as one space, so "12\n0  R" appears as "12 0 R". A
    // reference needs both numbers and the R: "12 R" and a text that ends after "7 0" do not
    // count.
    const struct {
        const char* name;
        std::string text;
        TPreferencesSeen seen;
        std::string shown;
    } cases[] = {
        {"none", "<</Type/Catalog/Viewer Preferences<<>>>>", TPreferencesSeen::Nothing, ""},
        {"space", "<</ViewerPreferences\r\n <</FitWindow true>>>>", TPreferencesSeen::AfterSpace,
         "/ViewerPreferences <<"},
        {"reference", "<</ViewerPreferences 12\n0  R>>", TPreferencesSeen::Reference,
         "/ViewerPreferences 12 0 R"},
        {"reference at the very end", "/ViewerPreferences 7 0 R", TPreferencesSeen::Reference,
         "/ViewerPreferences 7 0 R"},
        {"cut short at the end", "/ViewerPreferences 7 0", TPreferencesSeen::Nothing, ""},
        {"look-alikes first",
         "/ViewerPreferences 12 R /viewerpreferences <<" + filler + "/ViewerPreferences  <<>>",
         TPreferencesSeen::AfterSpace, "/ViewerPreferences <<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPreferencesLook whole = Look(c.text, c.text.size(), 1);
        EXPECT_EQ(whole.seen, c.seen);
        EXPECT_EQ(whole.text, c.shown);
        for (std::size_t first = 0; first <= c.text.size(); ++first) {
            for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{64}}) {
                const TPreferencesLook split = Look(c.text, first, piece);
                // Asserted, so that the first bad split ends the test instead of repeating the
                // failure for hundreds of others.
                ASSERT_EQ(split.seen, c.seen) << "first " << first << " piece " << piece;
                ASSERT_EQ(split.text, c.shown) << "first " << first << " piece " << piece;
            }
        }
    }
}

} // namespace
