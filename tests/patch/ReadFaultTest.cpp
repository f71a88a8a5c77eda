// A read error in the middle of a file cannot be made on a real disk here, so this test is
// linked with the read(2) calls of the library routed through __wrap_read below.

#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "patch/PatchFile.h"
#include "run/PatchError.h"
#include "tests/FileSizeLimit.h"
#include "tests/TempDir.h"

namespace {
int readsBeforeFault = -1; // -1: no fault planned
}

extern "C" ssize_t __real_read(int fd, void* buffer, size_t length);

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t length)
{
    if (readsBeforeFault == 0) {
        readsBeforeFault = -1;
        errno = EIO;
        return -1;
    }
    if (readsBeforeFault > 0)
        --readsBeforeFault;
    return __real_read(fd, buffer, length);
}

TEST(ReadFault, InTheMiddleOfTheCopyIsReportedAndTheOutputRemoved)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    WriteFile(input, std::string(1024 * 1024, 'x'));
    int notices = 0;

    readsBeforeFault = 1;
    try {
        PatchFile(
            input, output,
            {.ProcessMessages = [] {}, .ShowMessage = [&](const std::string&) { ++notices; }});
        FAIL() << "the read error went unnoticed";
    } catch (const EPatchError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + input + " を読み込めません");
    }
    EXPECT_EQ(readsBeforeFault, -1) << "the planned fault was not reached";
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(ReadFile(input), std::string(1024 * 1024, 'x'));
}

// A write that failed before the read did is the failure told, as in a copy that writes each
// block before it reads the next; the writer thread must not turn it into a read failure. The
// input is one block so dense with triggers that the writer gathers it and writes it at the end:
// the read after it (for bytes beyond the measured size) fails first, then the write.
TEST(ReadFault, AfterAFailedWriteTheWriteFailureIsTold)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    const std::string output = dir.Path("out.pdf");
    std::string dense;
    while (dense.size() < 8000)
        dense += "/ViewerPreferences<<";
    WriteFile(input, dense);

    TFileSizeLimit full(1000);
    readsBeforeFault = 1;
    try {
        PatchFile(input, output,
                  {.ProcessMessages = [] {}, .ShowMessage = [](const std::string&) {}});
        FAIL() << "the failures went unnoticed";
    } catch (const EPatchError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + output + " に書き込めません");
        EXPECT_EQ(error.Failure()->reason, "File too large");
    }
    EXPECT_EQ(readsBeforeFault, -1) << "the planned fault was not reached";
    EXPECT_FALSE(std::filesystem::exists(output));
}
