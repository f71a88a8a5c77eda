// The file layer's positional read, the same on every platform.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "tests/TempDir.h"

namespace {

TEST(ExclusiveFileTest, ReadAtLeavesTheSequentialPositionAlone)
{
    TTempDir dir;
    WriteFile(dir.Path("in.pdf"), "0123456789");
    std::optional<TExclusiveFile> file = TExclusiveFile::OpenForReading(dir.Path("in.pdf"));
    ASSERT_TRUE(file);
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 2), 2u);
    EXPECT_EQ(file->ReadAt(6, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file->ReadAt(20, buffer, sizeof buffer), 0u);
    EXPECT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
}

} // namespace
