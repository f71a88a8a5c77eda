// A write error that the system reports only when the output is closed (NFS, FUSE) cannot be
// made on a local disk here, so this test is linked with the library's close(2) calls routed
// through __wrap_close below.

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "patch/PatchFile.h"
#include "run/PatchError.h"
#include "tests/TempDir.h"

namespace {
std::string failingClose; // the file whose next close reports an error; empty: none
}

extern "C" int __real_close(int fd);

extern "C" int __wrap_close(int fd)
{
    struct stat open, named;
    const bool planned = !failingClose.empty() && ::fstat(fd, &open) == 0 &&
                         ::stat(failingClose.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
                         open.st_ino == named.st_ino;
    const int result = __real_close(fd);
    if (!planned)
        return result;
    failingClose.clear();
    errno = EIO; // the descriptor is gone all the same, as with a deferred error
    return -1;
}

TEST(CloseFault, OnTheOutputDiscardsItUnderEveryName)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf"), output = dir.Path("out.pdf");
    WriteFile(input, "ViewerPreferences<<");
    WriteFile(output, "an earlier output");
    std::filesystem::create_hard_link(output, dir.Path("link.pdf"));
    int notices = 0;

    failingClose = output;
    try {
        PatchFile(
            input, output,
            {.ProcessMessages = [] {}, .ShowMessage = [&](const std::string&) { ++notices; }});
        FAIL() << "the error on closing went unnoticed";
    } catch (const EPatchError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + output + " に書き込めません");
        EXPECT_EQ(error.Failure()->reason, "Input/output error");
    }
    EXPECT_TRUE(failingClose.empty()) << "the planned fault was not reached";
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(ReadFile(dir.Path("link.pdf")), "");
    EXPECT_EQ(ReadFile(input), "ViewerPreferences<<");
}
