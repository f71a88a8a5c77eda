// The file layer's positional reads and writes and in-system copy, the same on every platform.

#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "tests/TempDir.h"

namespace {

// The sequential read must go on at offset 2 after both positional reads, giving "234". ReadAt at
// 6 returns 4 although 8 were asked for, because the file ends there; at 20, past the end, it
// returns 0 as a successful result, not an error.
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

// The first WriteAt puts "6789" at 6 while offsets 0 to 5 are still unwritten. Write then fills 0
// to 2, and WriteAt puts "3" at offset 3 without moving the sequential place, so "x45" starts at 3
// and replaces that "3".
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
    // The byte at offset i is 'a' + i % 26, so a read that strays shows up as a wrong letter.
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    WriteFile(dir.Path("in.pdf"), bytes);
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(dir.Path("in.pdf"));
    TFileResult<TExclusiveFile> out = TExclusiveFile::CreateForWriting(dir.Path("out.pdf"));
    ASSERT_TRUE(in && out);
    // These three bytes lie just past the region that the sequential writes fill, and are in place
    // before the thread starts, so the loop below can expect them unchanged throughout.
    ASSERT_TRUE(out->WriteAt(static_cast<std::int64_t>(bytes.size()), "end", 3));
    std::string sequential;
    // The thread makes no assertions: a failed read or write just ends its loop, and the
    // comparisons after the join show the shortfall.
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
    // Failures are gathered in a flag rather than asserted, since leaving the test before the join
    // would destroy a running thread and end the process.
    for (int i = 0; i < 20000; ++i) {
        char one[3] = {};
        readAsWritten = readAsWritten && in->ReadAt(i % 26, one, 1) && one[0] == 'a' + i % 26 &&
                        out->ReadAt(static_cast<std::int64_t>(bytes.size()), one, 3) &&
                        std::string(one, 3) == "end";
    }
    // `sequential` belongs to the thread until this returns.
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
    // The copy starts at the source's sequential place, 2 after the read above. Where it works, it
    // takes "23456" and moves that place to 7, so the next read gives "789"; where it is declined,
    // the place stays at 2.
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
