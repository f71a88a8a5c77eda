// Inputs past 4 GiB: sizes and offsets must be 64-bit all the way through the run, on 32-bit
// Windows too, where a std::size_t or a DWORD counts no further than 32 bits.

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/PathText.h"
#include "patch/PatchFile.h"
#include "tests/SparseFile.h"
#include "tests/TempDir.h"

TEST(LargeFile, TriggerPastFourGibibytesIsPatched)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    const std::int64_t at = (std::int64_t{1} << 32) + 12345; // past what 32 bits count
    const std::string trigger = "/ViewerPreferences<<";
    const std::int64_t size = at + static_cast<std::int64_t>(trigger.size()) + 100;
    WriteSparseFile(input, size, at, trigger);
    int notices = 0;
    PatchFile(input, output,
              {.ProcessMessages = [] {}, .ShowMessage = [&](const std::string&) { ++notices; }});

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(PathOf(output))), size + 18);
    EXPECT_EQ(ReadFileAt(output, at - 2, trigger.size() + 18 + 4),
              std::string(2, '\0') + trigger + "/PageDirection/R2L" + std::string(2, '\0'));
    EXPECT_EQ(ReadFileAt(output, size + 18 - 4, 10), std::string(4, '\0'));
}
