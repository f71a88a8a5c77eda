// Interruption of a run. Once a signal has come, it stays noted for the rest of the process, so
// the one case that raises a signal in this process runs last, and the others raise theirs in a
// child process. The window program itself is signalled as a separate process.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "files/Interruption.h"
#include "patch/InsertionCount.h"
#include "patch/PatchFile.h"
#include "run/PatchError.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

// A count in two halves ends too, its second thread with it. In a child process, since a request
// stays noted.
TEST(Interrupt, EndsACountOfTwoHalves)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    WriteFile(input, std::string(64 << 20, 'x'));
    EXPECT_EXIT(
        {
            ::alarm(20);
            InstallInterruptHandlers();
            TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(input);
            int reports = 0;
            try {
                CountInsertions(*file, {.ProcessMessages = {},
                                        .ShowMessage = {},
                                        .Progress = [&](const TPatchProgress&) {
                                            if (++reports == 1)
                                                std::raise(SIGINT);
                                        }});
            } catch (const EPatchInterrupted& interrupted) {
                std::_Exit(interrupted.Signal() == SIGINT && reports == 1 ? 0 : 1);
            }
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

// A request to stop that comes after the run's last look at it but before a read of an idle
// pipe (or a write to a full one) begins: the call ends at once instead of waiting for input that
// may never come. Each case runs in a child process of its own, since a request stays noted; a
// call that waits is ended there by SIGALRM, which fails the case.
TEST(Interrupt, ARequestJustBeforeAWaitingReadOrWriteEndsIt)
{
    auto idleStdin = [] {
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[0], 0) != 0) // the write end stays open, idle
            std::_Exit(2);
        return TExclusiveFile::Stdin();
    };
    auto fullStdout = [] {
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[1], 1) != 1) // the read end stays open, unread
            std::_Exit(2);
        ::fcntl(1, F_SETFL, O_NONBLOCK);
        const std::string filler(4096, 'x');
        while (::write(1, filler.data(), filler.size()) > 0) {
        }
        ::fcntl(1, F_SETFL, 0);
        return TExclusiveFile::Stdout();
    };
    const struct {
        const char* what;
        std::function<TFileResult<TExclusiveFile>()> open;
        bool read;
    } cases[] = {{"read", idleStdin, true}, {"write", fullStdout, false}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                ::alarm(20);
                TFileResult<TExclusiveFile> stream = c.open();
                InstallInterruptHandlers();
                std::raise(SIGINT);
                char byte = 'x';
                const bool failed = c.read ? !stream->Read(&byte, 1) : !stream->Write(&byte, 1);
                std::_Exit(failed && InterruptSignal() == SIGINT ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.what;
    }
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

// Last, since the signal it raises here stays noted for the rest of the process: the cases above
// fork their children from this process.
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
