/*
 * Checks the rule that inserts /PageDirection/R2L right after "ViewerPreferences<<", in whatever
 * letter case, when input comes byte by byte, in blocks, or through a scan that only reports
 * positions. A table of cases fixes the expected text for the byte and block forms; the byte form
 * then serves as the reference for blocks of random input. A TDirectionPatch carries a partial
 * match from one call to the next, so the helpers build a new one for each input and feed that
 * input through it in order. The search for byte pairs is tested separately, each available path
 * against a plain loop.
 */
#include "patch/DirectionPatch.h"

#include <algorithm>
#include <iostream>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "patch/BracketScan.h"

namespace {

const std::string Insertion = "/PageDirection/R2L";

std::string PatchBytewise(const std::string& input)
{
    std::string output;
    TDirectionPatch patch([&](const std::uint8_t* data, std::size_t length) {
        output.append(reinterpret_cast<const char*>(data), length);
    });
    for (unsigned char b : input)
        patch.Feed(b);
    // There is no closing call: whatever was fed must have been written by the time the last Feed
    // returns, even when the input stops inside a trigger.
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
    // The lengths are reused in a cycle until the input ends: {1, 4, 2, 2, 7} cuts 18 bytes into
    // 1, 4, 2, 2, 7, 1, 1. An empty input feeds nothing. A length of 0 must not be the only one
    // given, since the loop would then never advance.
    for (std::size_t i = 0; at < input.size(); ++i) {
        // An empty list means the whole input in one block; otherwise the last block is clipped to
        // what remains.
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRuleCase. Failures then show the case's name.
void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.name; }

// The result becomes part of the test's name, so case names must be unique and hold no spaces or
// punctuation.
std::string PrintCaseName(const testing::TestParamInfo<TRuleCase>& info) { return info.param.name; }

class DirectionPatchRule : public testing::TestWithParam<TRuleCase> {};

// The length is given because the text contains NULs; without it the string would end after "a".
const std::string Nuls("a\0b\0\xff<<\0", 8);

// The trigger is the 19 bytes "ViewerPreferences<<", with no slash needed before it. A blank or
// line break ahead of "<<" prevents the match, and a third "<" ends up after the insertion. The
// byte 0xD6 is "V" (0x56) with the top bit set, so a case comparison that dropped that bit would
// wrongly match it.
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
    // No piece is longer than 7 bytes, so a 19-byte trigger is always spread over several blocks
    // and the match has to survive from one to the next.
    EXPECT_EQ(PatchInBlocks(GetParam().input, {1, 4, 2, 2, 7}), GetParam().expected);
}

TEST(DirectionPatch, NewObjectStartsWithAFreshWindow)
{
    // The first run ends inside a trigger; the second must not complete it.
    EXPECT_EQ(PatchBytewise("/ViewerPreferences<"), "/ViewerPreferences<");
    // If any matching state outlived the first object, this "<" would complete the trigger and
    // bring an insertion with it.
    EXPECT_EQ(PatchBytewise("<"), "<");
}

// Random PDF-like input, with triggers and near misses, cut into random blocks: the block form
// must give exactly what the byte form gives.
TEST(DirectionPatch, BlockFormMatchesByteFormOnRandomInput)
{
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
    // A fixed seed makes a failing round come back on the next run with the same standard library;
    // the results of uniform_int_distribution may differ between libraries.
    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            // About a third of the steps add a trigger or near miss, the others 0 to 40 bytes of
            // noise in which at least a quarter are "<", so that brackets also meet the pieces by
            // chance.
            if (random() % 3 == 0) {
                input += pieces[random() % pieces.size()];
            } else {
                const int noise = std::uniform_int_distribution<int>(0, 40)(random);
                for (int j = 0; j < noise; ++j)
                    input += static_cast<char>(random() % 4 == 0 ? '<' : random() % 256);
            }
        }
        // Blocks of 1 to 45 bytes are both shorter and longer than the 19-byte trigger. The
        // minimum of 1 keeps PatchInBlocks moving forward.
        std::vector<std::size_t> lengths;
        for (int i = 0; i < 8; ++i)
            lengths.push_back(std::uniform_int_distribution<std::size_t>(1, 45)(random));

        ASSERT_EQ(PatchInBlocks(input, lengths), PatchBytewise(input)) << "round " << round;
    }
}

// Input where triggers and near misses fall at every position of a 64-byte vector, fed in
// blocks of sizes that put the block boundaries everywhere relative to them.
TEST(DirectionPatch, BlockFormMatchesByteFormAcrossBlockBoundaries)
{
    std::mt19937 random(7);
    std::string input;
    for (int i = 0; i < 700; ++i) {
        // Filler of 0 to 66 bytes, more than one 64-byte vector, shifts what follows; the random
        // tail of 0 to 89 bytes shifts it further.
        input.append(static_cast<std::size_t>(i % 67), 'x');
        input += i % 3 == 0 ? "/ViewerPreferences<<" : i % 3 == 1 ? "/viewerPreferences<<<" : "s<<";
        for (int j = static_cast<int>(random() % 90); j > 0; --j)
            input += static_cast<char>(random() % 5 == 0 ? '<' : random() % 256);
    }
    const std::string expected = PatchBytewise(input);
    // 19 is the trigger's length and 20 includes the slash; the next sizes lie around 32 and 64
    // bytes, where a vector loop would hand over to its remainder. The braces make a one-element
    // list, so the same size repeats to the end.
    for (std::size_t block : {19u, 20u, 31u, 33u, 63u, 64u, 65u, 127u, 4096u, 65536u})
        EXPECT_EQ(PatchInBlocks(input, {block}), expected) << "blocks of " << block;

    // One trigger cut in two at every byte.
    const std::string one = std::string(40, 'x') + "/ViewerPreferences<<>>" + std::string(40, 'y');
    // The second length is clipped to the rest, so there are two blocks. The trigger takes up
    // bytes 41 to 59 of the 102, so cuts 42 to 59 split it; the others leave it whole in one
    // block.
    for (std::size_t cut = 1; cut < one.size(); ++cut)
        EXPECT_EQ(PatchInBlocks(one, {cut, one.size()}), PatchBytewise(one)) << "cut at " << cut;
}

TEST(DirectionPatch, ScanGivesWhereFeedInserts)
{
    TDirectionPatch patch(
        [](const std::uint8_t*, std::size_t) { FAIL() << "Scan writes nothing"; });
    const std::string first = "ab/ViewerPreferences<<x/VIEWERPREFERENCES<";
    const std::string second = "<y";
    std::vector<std::size_t> after;
    patch.Scan(reinterpret_cast<const std::uint8_t*>(first.data()), first.size(), after);
    // The position counts the bytes of the block before the insertion: 2 for "ab", 18 for the key
    // with its slash and 2 for "<<" make 22. The second key still lacks a bracket and is not
    // reported yet.
    EXPECT_EQ(after, std::vector<std::size_t>{22});
    patch.Scan(reinterpret_cast<const std::uint8_t*>(second.data()), second.size(), after);
    // The first byte of this block completes the trigger begun in the previous one, so the
    // position is 1, counted from this block's start. The earlier 22 is gone: Scan replaces the
    // list instead of adding to it.
    EXPECT_EQ(after, std::vector<std::size_t>{1});
    // Unlike the positions, the count runs on across calls.
    EXPECT_EQ(patch.Insertions(), 2);
}

// Where the first "<<" of [begin, end) is, the plain way.
const std::uint8_t* FirstPair(const std::uint8_t* begin, const std::uint8_t* end,
                              const TBytePair& pair = {'<', '<', 1})
{
    // The remaining length must exceed the distance, so p[pair.distance] stays inside the range.
    // With distance 16, a range of 17 bytes allows one start and a range of 16 none, which gives
    // end.
    for (const std::uint8_t* p = begin; end - p > static_cast<std::ptrdiff_t>(pair.distance); ++p) {
        if (p[0] == pair.first && p[pair.distance] == pair.second)
            return p;
    }
    return end;
}

// Every path, at every alignment of the start, with the end anywhere within two vectors of it,
// and the pair (or a lone first byte) at every position: the same answer as the plain search.
// "<<" as the rule searches for it, and two bytes further apart.
TEST(BracketScan, EveryPathFindsTheFirstPairAtEveryAlignment)
{
    for (const TBytePair pair : {TBytePair{'<', '<', 1}, TBytePair{'V', 's', 16}}) {
        // Aligned to 64 so that start is the true offset of the searched range within a vector.
        alignas(64) std::uint8_t buffer[256];
        std::uint8_t noise[sizeof buffer]; // with pairs outside the searched range
        std::mt19937 random(12);
        for (auto& b : noise) {
            const auto r = random() % 8;
            b = r == 0 ? pair.first : r == 1 ? pair.second : static_cast<std::uint8_t>(random());
        }
        for (TScanPath path : {TScanPath::Bytes, TScanPath::Sse2, TScanPath::Avx2}) {
            // Running a path the processor lacks would stop the test with an illegal instruction.
            if (!ScanPathAvailable(path)) {
                std::cout << "scan path " << static_cast<int>(path) << " not available here\n";
                continue;
            }
            for (std::size_t start = 0; start < 64; ++start) {
                // Every length up to 16 is tried, then the steps widen: 16, 18, 20 and so on.
                // Ending by byte 200 leaves at least 56 bytes of noise behind the range.
                for (std::size_t length = 0; start + length <= 200; length += 1 + length / 16) {
                    // When at equals length no first byte is placed, so the right answer is end.
                    for (std::size_t at = 0; at <= length; ++at) {
                        std::copy(noise, noise + sizeof noise, buffer);
                        // "=" belongs to neither pair, so the only match possible inside the range
                        // is the one placed below.
                        std::fill(buffer + start, buffer + start + length, '=');
                        if (at < length)
                            buffer[start + at] = pair.first; // alone when the second is past end
                        // Otherwise the first byte stays alone. The noise behind the range may
                        // hold its partner, so a path that looked past end would report a pair
                        // that does not count.
                        if (at + pair.distance < length)
                            buffer[start + at + pair.distance] = pair.second;
                        const std::uint8_t* begin = buffer + start;
                        const std::uint8_t* end = begin + length;
                        ASSERT_EQ(FindPair(path, pair, begin, end), FirstPair(begin, end, pair))
                            << "path " << static_cast<int>(path) << " distance " << pair.distance
                            << " start " << start << " length " << length << " at " << at;
                    }
                }
            }
        }
    }
    // The path picked for normal use must be one this processor can run.
    EXPECT_TRUE(ScanPathAvailable(ChosenScanPath()));
}

// Dense random "<" and other bytes: every pair is found in turn, by every path.
TEST(BracketScan, EveryPathFindsEveryPairInDenseInput)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> input(1 << 16);
    for (auto& b : input)
        b = random() % 3 == 0 ? '<' : static_cast<std::uint8_t>(random());
    const std::uint8_t* const end = input.data() + input.size();
    for (TScanPath path : {TScanPath::Bytes, TScanPath::Sse2, TScanPath::Avx2}) {
        if (!ScanPathAvailable(path))
            continue;
        for (const std::uint8_t* p = input.data(); p != end; ++p) {
            const std::uint8_t* found = FindBrackets(path, p, end);
            ASSERT_EQ(found, FirstPair(p, end));
            // Must come before p = found: the loop's ++p would step past end, and p != end would
            // never stop it.
            if (found == end)
                break;
            // The search resumes one byte after the pair's start, not after its end, so
            // overlapping pairs are checked as well: "<<<" holds one at 0 and one at 1.
            p = found;
        }
    }
}

} // namespace
