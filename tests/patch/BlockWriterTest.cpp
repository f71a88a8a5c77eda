#include "patch/BlockWriter.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "patch/DirectionPatch.h"
#include "tests/TempDir.h"

namespace {

constexpr std::size_t BlockSize = 8192;

// `BlockSize` bytes of noise with a trigger every `spacing` bytes (none when 0), some of them
// across the end of the block.
std::string Block(std::size_t spacing, unsigned seed)
{
    std::string block(BlockSize, 'x');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + seed) % 251);
    const std::string trigger = "/ViewerPreferences<<";
    for (std::size_t at = spacing / 2; spacing != 0 && at < block.size(); at += spacing)
        block.replace(at, std::min(trigger.size(), block.size() - at), trigger, 0,
                      std::min(trigger.size(), block.size() - at));
    return block;
}

// Blocks with no insertion, a few, some dozens, and hundreds, in turn through one writer, some of
// them shorter than a page and so held back whole: every way of writing a block must give what
// the rule gives.
TEST(BlockWriter, EveryWayOfWritingABlockGivesTheRulesOutput)
{
    TTempDir dir;
    const std::string path = dir.Path("out.pdf");
    TFileResult<TExclusiveFile> file = TExclusiveFile::CreateForWriting(path);
    ASSERT_TRUE(file);

    std::string expected;
    TDirectionPatch rule([&](const std::uint8_t* data, std::size_t length) {
        expected.append(reinterpret_cast<const char*>(data), length);
    });
    TDirectionPatch scanner([](const std::uint8_t*, std::size_t) {});
    TBlockWriter writer(*file, BlockSize);
    std::vector<std::uint8_t> memory(TBlockWriter::Room + BlockSize);
    TPatchBlock block;
    block.data = memory.data() + TBlockWriter::Room;

    unsigned seed = 0;
    const struct {
        std::size_t spacing, length;
    } blocks[] = {{0, BlockSize},    {4000, BlockSize}, {1000, BlockSize}, {100, 700},
                  {100, BlockSize},  {300, BlockSize},  {0, 10},           {20, BlockSize},
                  {2000, BlockSize}, {2000, 1000},      {21, BlockSize},   {20, 5000},
                  {0, BlockSize},    {90, BlockSize}};
    for (const auto [spacing, length] : blocks) {
        const std::string input = Block(spacing, ++seed).substr(0, length);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        rule.Feed(bytes, input.size());
        std::copy(input.begin(), input.end(), block.data);
        block.length = input.size();
        scanner.Scan(block.data, block.length, block.after);
        TBlockWriter::Spread(block);
        ASSERT_TRUE(writer.Write(block)) << "spacing " << spacing << ", length " << length;
    }
    ASSERT_TRUE(writer.Flush());
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(scanner.Insertions(), rule.Insertions());
    EXPECT_GT(rule.Insertions(), 1000);
    EXPECT_EQ(ReadFile(path), expected);
}

} // namespace
