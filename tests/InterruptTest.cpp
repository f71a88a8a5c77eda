// Interruption of the window's run, in this process: once a signal has come, it stays noted for
// the rest of the process, so nothing else runs in this program. The window program itself is
// signalled as a separate process.

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/Interruption.h"
#include "patch/PatchError.h"
#include "patch/PatchFile.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

TEST(Interrupt, EndsTheRunBetweenBlocksAndRemovesTheOutput)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf"), output = dir.Path("out.pdf");
    const std::string content(1 << 20, 'x');
    WriteFile(input, content);
    WriteFile(output, "an earlier output");
    InstallInterruptHandlers();
    int blocks = 0, notices = 0;
    try {
        PatchFile(input, output,
                  {.ProcessMessages =
                       [&] {
                           if (++blocks == 1)
                               std::raise(SIGTERM);
                       },
                   .ShowMessage = [&](const std::string&) { ++notices; }});
        FAIL() << "the signal went unnoticed";
    } catch (const EPatchInterrupted& interrupted) {
        EXPECT_EQ(interrupted.Signal(), SIGTERM);
    }
    EXPECT_EQ(blocks, 1) << "the run went on after the signal";
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(ReadFile(input), content);
}

#ifdef VELMORIA_WINDOW_PROGRAM
TEST(Interrupt, EndsTheWaitingWindowProgram)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TRunningProgram window({VELMORIA_WINDOW_PROGRAM});
        window.WaitUntilCatching(signal);
        window.Signal(signal);
        EXPECT_EQ(window.Wait().status, 128 + signal) << signal;
    }
}
#endif
