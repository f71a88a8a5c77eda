// The file layer's positional read and in-system copy, the same on every platform.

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
    TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(dir.Path("in.pdf"));
    ASSERT_TRUE(file);
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 2), 2u);
    EXPECT_EQ(file->ReadAt(6, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file->ReadAt(20, buffer, sizeof buffer), 0u);
    EXPECT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
}

// Linux copies inside the system; elsewhere the copy is declined having copied nothing, and the
// caller reads and writes instead.
TEST(ExclusiveFileTest, CopyFromCopiesInTheSystemWhereItCan)
{
    TTempDir dir;
    WriteFile(dir.Path("in.pdf"), "0123456789");
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(dir.Path("in.pdf"));
    TFileResult<TExclusiveFile> out = TExclusiveFile::CreateForWriting(dir.Path("out.pdf"));
    ASSERT_TRUE(in && out);
    char buffer[8] = {};
    EXPECT_EQ(in->Read(buffer, 2), 2u);
    const TFileResult<std::size_t> copied = out->CopyFrom(*in, 5);
    EXPECT_EQ(in->Read(buffer, 3), 3u);
    EXPECT_TRUE(out->Close());
#ifdef __linux__
    EXPECT_EQ(copied, 5u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "23456");
#else
    EXPECT_FALSE(copied);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "");
#endif
}

} // namespace
