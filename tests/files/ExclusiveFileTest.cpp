// The file layer's positional reads and writes and in-system copy, the same on every platform.

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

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

TEST(ExclusiveFileTest, WriteAtLeavesTheSequentialPositionAloneAndGrowsTheFile)
{
    TTempDir dir;
    TFileResult<TExclusiveFile> out = TExclusiveFile::CreateForWriting(dir.Path("out.pdf"));
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->WriteAt(6, "6789", 4));
    ASSERT_TRUE(out->Write("012", 3));
    ASSERT_TRUE(out->WriteAt(3, "3", 1));
    ASSERT_TRUE(out->Write("x45", 3));
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "012x456789");
}

// The standard mode reads a file at offsets on one thread while another reads and writes it in
// sequence: neither may move the other's place.
TEST(ExclusiveFileTest, PositionalAndSequentialCallsOnTwoThreadsKeepTheirPlaces)
{
    TTempDir dir;
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    WriteFile(dir.Path("in.pdf"), bytes);
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(dir.Path("in.pdf"));
    TFileResult<TExclusiveFile> out = TExclusiveFile::CreateForWriting(dir.Path("out.pdf"));
    ASSERT_TRUE(in && out);
    ASSERT_TRUE(out->WriteAt(static_cast<std::int64_t>(bytes.size()), "end", 3));
    std::string sequential;
    std::thread copy([&] {
        char piece[7];
        for (TFileResult<std::size_t> got = in->Read(piece, sizeof piece); got && *got > 0;
             got = in->Read(piece, sizeof piece)) {
            sequential.append(piece, *got);
            if (!out->Write(piece, *got))
                break;
        }
    });
    bool readAsWritten = true;
    for (int i = 0; i < 20000; ++i) {
        char one[3] = {};
        readAsWritten = readAsWritten && in->ReadAt(i % 26, one, 1) && one[0] == 'a' + i % 26 &&
                        out->ReadAt(static_cast<std::int64_t>(bytes.size()), one, 3) &&
                        std::string(one, 3) == "end";
    }
    copy.join();
    EXPECT_TRUE(readAsWritten);
    EXPECT_TRUE(sequential == bytes) << "the sequential reads went astray";
    EXPECT_TRUE(out->Close());
    EXPECT_TRUE(ReadFile(dir.Path("out.pdf")) == bytes + "end") << "the writes went astray";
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

// CreateNew makes a file only where the name is free, and says so when it is taken, so that a
// caller can deal with an existing output its own way; whatever had the name keeps it untouched.
TEST(ExclusiveFileTest, CreateNewMakesAFileOnlyWhereTheNameIsFree)
{
    TTempDir dir;
    TFileResult<TExclusiveFile> made = TExclusiveFile::CreateNew(dir.Path("new.pdf"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsRegularFile());
    ASSERT_TRUE(made->Write("new", 3));
    EXPECT_FALSE(TExclusiveFile::OpenForReading(dir.Path("new.pdf"))) << "not held";
    EXPECT_TRUE(made->Close());
    EXPECT_EQ(ReadFile(dir.Path("new.pdf")), "new");

    WriteFile(dir.Path("old.pdf"), "old bytes");
    std::filesystem::create_directory(PathOf(dir.Path("folder")));
    for (const char* taken : {"old.pdf", "new.pdf", "folder"}) {
        const TFileResult<TExclusiveFile> refused = TExclusiveFile::CreateNew(dir.Path(taken));
        ASSERT_FALSE(refused) << taken;
        EXPECT_EQ(refused.Failure().step, TFileStep::Create) << taken;
        EXPECT_EQ(refused.Failure().reason, AlreadyExists) << taken;
    }
    EXPECT_EQ(ReadFile(dir.Path("old.pdf")), "old bytes");
    EXPECT_EQ(ReadFile(dir.Path("new.pdf")), "new");

    // Any other failure is not mistaken for a taken name.
    const TFileResult<TExclusiveFile> nowhere =
        TExclusiveFile::CreateNew(dir.Path("no folder/new.pdf"));
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.Failure().reason, AlreadyExists);
}

} // namespace
