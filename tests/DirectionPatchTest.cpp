/*
 * Checks a byte filter that copies its input and writes "/PageDirection/R2L" straight after
 * "ViewerPreferences<<", whatever the case of the letters. Two helpers gather what the filter
 * writes: one feeds it single bytes, the other feeds blocks. The table of rule cases runs through
 * both, so a rule has to hold however the input is cut. The remaining tests pin the number and
 * order of writes, show that a new filter starts with no half-finished match, and compare the two
 * helpers on random input.
 */
#include "patch/DirectionPatch.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string Insertion = "/PageDirection/R2L";

// Makes a new filter for each call, so no partial match carries over from one call to the next.
std::string PatchBytewise(const std::string& input)
{
    std::string output;
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        output.append(reinterpret_cast<const char*>(data), length);
    });
    // Taking each char as unsigned char keeps bytes from 0x80 up in the range 128 to 255 where
    // plain char is signed.
    for (unsigned char b : input)
        patch.Feed(b);
    return output;
}

// Feeds `input` in blocks of the given lengths, taken in turn, and the rest in one block.
std::string PatchInBlocks(const std::string& input, const std::vector<std::size_t>& lengths)
{
    std::string output;
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        EXPECT_GT(length, 0u) << "empty writes are never made";
        output.append(reinterpret_cast<const char*>(data), length);
    });
    const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
    std::size_t at = 0;
    for (std::size_t i = 0; at < input.size(); ++i) {
        // The lengths repeat in a cycle until the input is used up, and the last block is clipped:
        // 20 bytes with {1, 4, 2, 2, 7} go in as 1, 4, 2, 2, 7, 1, 3. An empty list means one
        // block with everything. The list must not hold only zeros, or `at` would never advance;
        // empty input makes no Feed call at all.
        const std::size_t length = lengths.empty()
                                       ? input.size()
                                       : std::min(lengths[i % lengths.size()], input.size() - at);
        patch.Feed(data + at, length);
        at += length;
    }
    return output;
}

struct TRuleCase {
    const char* name;
    std::string input;
    std::string expected;
};

// GoogleTest picks this up when it prints a parameter, so a failure shows the case name rather
// than the raw members.
void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.name; }

// The name becomes part of the test name, so each case needs a unique one made of letters and
// digits.
std::string PrintCaseName(const testing::TestParamInfo<TRuleCase>& info) { return info.param.name; }

class DirectionPatchRule : public testing::TestWithParam<TRuleCase> {};

// The explicit length keeps the embedded NULs; built from the pointer alone, the string would stop
// after "a". The same holds for the 20 bytes of KeyInterruptedByNul below.
const std::string Nuls("a\0b\0\xff<<\0", 8);

// Only an unbroken key with both brackets triggers: a blank, a line break or a NUL in between
// leaves the input as it was. The insertion follows the second bracket at once, so with "<<<" it
// lands before the third. The byte 0xD6 is 'V' (0x56) with the top bit set, which catches a
// comparison that ignores that bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionPatchRule,
    testing::Values(
        TRuleCase{"Empty", "", ""},
        TRuleCase{"NoTrigger", "%PDF-1.4\n1 0 obj <</Type/Catalog>> endobj\n",
                  "%PDF-1.4\n1 0 obj <</Type/Catalog>> endobj\n"},
        TRuleCase{"EntryAfterOpening", "/ViewerPreferences<</HideToolbar true>>",
                  "/ViewerPreferences<</PageDirection/R2L/HideToolbar true>>"},
        TRuleCase{"EmptyDictionary", "/ViewerPreferences<<>>",
                  "/ViewerPreferences<</PageDirection/R2L>>"},
        TRuleCase{"ThreeOccurrences",
                  "/ViewerPreferences<<>> x /viewerpreferences<<>> y /VIEWERPREFERENCES<<>>",
                  "/ViewerPreferences<</PageDirection/R2L>> x /viewerpreferences<</PageDirection/"
                  "R2L>> y /VIEWERPREFERENCES<</PageDirection/R2L>>"},
        TRuleCase{"MixedCaseAnyByteBefore", "(vIeWeRpReFeReNcEs<<",
                  "(vIeWeRpReFeReNcEs<<" + Insertion},
        TRuleCase{"AlreadyHasDirection", "/ViewerPreferences<</Direction/R2L>>",
                  "/ViewerPreferences<</PageDirection/R2L/Direction/R2L>>"},
        TRuleCase{"BlankBeforeOpening", "/ViewerPreferences <<>>", "/ViewerPreferences <<>>"},
        TRuleCase{"LineBreakBeforeOpening", "/ViewerPreferences\n<<>>", "/ViewerPreferences\n<<>>"},
        TRuleCase{"IndirectReference", "/ViewerPreferences 5 0 R", "/ViewerPreferences 5 0 R"},
        TRuleCase{"EndsRightAfterOpening", "x/ViewerPreferences<<",
                  "x/ViewerPreferences<<" + Insertion},
        TRuleCase{"TriggerIsFirst19Bytes", "ViewerPreferences<<",
                  "ViewerPreferences<<" + Insertion},
        TRuleCase{"ThreeBrackets", "/ViewerPreferences<<<",
                  "/ViewerPreferences<<" + Insertion + "<"},
        TRuleCase{"KeyInterruptedByNul", std::string("/ViewerPref\0rences<<", 20),
                  std::string("/ViewerPref\0rences<<", 20)},
        TRuleCase{"NulAndHighBytes", Nuls, Nuls},
        TRuleCase{"HighBytesAreNotLetters", "/\xd6iewerPreferences<<", "/\xd6iewerPreferences<<"}),
    PrintCaseName);

TEST_P(DirectionPatchRule, ByteForm)
{
    EXPECT_EQ(PatchBytewise(GetParam().input), GetParam().expected);
}

TEST_P(DirectionPatchRule, BlockFormInOneBlockAndInSmallPieces)
{
    EXPECT_EQ(PatchInBlocks(GetParam().input, {}), GetParam().expected);
    // These lengths cut the trigger in several places. In "/ViewerPreferences<<>>" the pieces end
    // after bytes 1, 5, 7, 9, 16, 17 and 22, so the match has to survive six Feed calls.
    EXPECT_EQ(PatchInBlocks(GetParam().input, {1, 4, 2, 2, 7}), GetParam().expected);
}

TEST(DirectionPatch, ByteFormMakesOneWriteAByteAndOneForTheInsertion)
{
    std::vector<std::string> writes;
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        writes.emplace_back(reinterpret_cast<const char*>(data), length);
    });
    for (unsigned char b : std::string("/ViewerPreferences<<>"))
        patch.Feed(b);

    // The input is 21 bytes: the slash, the 19 of the trigger and one more bracket. The insertion
    // adds one write of its own. This must be an ASSERT because the lines below index into
    // `writes`.
    ASSERT_EQ(writes.size(), 21u + 1u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_EQ(writes[i].size(), 1u) << i;
    // Index 19 is the twentieth byte, the second bracket that completes the trigger; it goes out
    // before the insertion.
    EXPECT_EQ(writes[19], "<");
    EXPECT_EQ(writes[20], Insertion);
    EXPECT_EQ(writes[21], ">");
}

TEST(DirectionPatch, NewObjectStartsWithAFreshWindow)
{
    // The first run ends inside a trigger; the second must not complete it.
    EXPECT_EQ(PatchBytewise("/ViewerPreferences<"), "/ViewerPreferences<");
    EXPECT_EQ(PatchBytewise("<"), "<");
}

// Random PDF-like input, with triggers and near misses, cut into random blocks: the block form
// must give exactly what the byte form gives.
TEST(DirectionPatch, BlockFormMatchesByteFormOnRandomInput)
{
    // Some pieces hold a whole trigger, some only a part, so a trigger can also arise where two
    // meet, such as "/ViewerPreferences" followed by "<<".
    const std::vector<std::string> pieces = {
        "/ViewerPreferences<<",
        "/viewerPREFERENCES<<",
        "ViewerPreferences <<",
        "<<",
        "<",
        "/ViewerPreferences",
        "s<<",
        "Preferences<<",
        ">>",
        std::string(1, '\0'),
    };
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            if (random() % 3 == 0) {
                input += pieces[random() % pieces.size()];
            } else {
                const int noise = std::uniform_int_distribution<int>(0, 40)(random);
                // About a quarter of the noise is '<', far more than chance would give, so
                // brackets often stand next to key fragments.
                for (int j = 0; j < noise; ++j)
                    input += static_cast<char>(random() % 4 == 0 ? '<' : random() % 256);
            }
        }
        std::vector<std::size_t> lengths;
        // Lengths start at 1 so that every block moves forward, and reach 45 so that a 19-byte
        // trigger is sometimes split and sometimes whole within a block.
        for (int i = 0; i < 8; ++i)
            lengths.push_back(std::uniform_int_distribution<std::size_t>(1, 45)(random));

        ASSERT_EQ(PatchInBlocks(input, lengths), PatchBytewise(input)) << "round " << round;
    }
}

} // namespace
