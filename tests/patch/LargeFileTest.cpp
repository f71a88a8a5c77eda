// Inputs of 2 GiB and more: sizes and offsets must be 64-bit all the way through the run.

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "patch/PatchFile.h"
#include "tests/TempDir.h"

namespace {

std::string ReadAt(const std::string& path, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = ::pread(fd, bytes.data(), length, offset);
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

} // namespace

TEST(LargeFile, TriggerPastTwoGibibytesIsPatched)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    const std::int64_t at = (std::int64_t{1} << 31) + 12345; // past what 32 bits count
    const std::string trigger = "/ViewerPreferences<<";
    const std::int64_t size = at + static_cast<std::int64_t>(trigger.size()) + 100;
    {
        // Sparse: only the trigger takes room on disk.
        const int fd = ::open(input.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, trigger.data(), trigger.size(), at), ssize_t(trigger.size()));
        ::close(fd);
    }
    int notices = 0;
    PatchFile(input, output,
              {.ProcessMessages = [] {}, .ShowMessage = [&](const std::string&) { ++notices; }});

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(output)), size + 18);
    EXPECT_EQ(ReadAt(output, at - 2, trigger.size() + 18 + 4),
              std::string(2, '\0') + trigger + "/PageDirection/R2L" + std::string(2, '\0'));
    EXPECT_EQ(ReadAt(output, size + 18 - 4, 10), std::string(4, '\0'));
}
