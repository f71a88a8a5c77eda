/*
 * Runs PatchFile on real files in a temporary directory and checks the output's bytes, the notices
 * shown and the failures raised. Most tests go through the fixture's Run, which turns an
 * EPatchError into its message; those that need the reason or the output's fate call PatchFile
 * themselves. TRecorder supplies the services, and its onEvents hook lets a test act in the middle
 * of a run: try the held files, start a nested run, resize the input or count threads. Large
 * outputs are compared with what TDirectionPatch gives for the whole input in one block. The tests
 * rely on Linux devices and on /proc.
 */
#include "patch/PatchFile.h"

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "patch/DirectionPatch.h"
#include "patch/InsertionCount.h"
#include "run/PatchError.h"
#include "run/PatchText.h"
#include "tests/FileSizeLimit.h"
#include "tests/LockHolder.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The insertion goes right behind the "<<" of the trigger, ahead of the entries already there, so
// Patched is 18 bytes longer than Pdf.
const std::string Pdf =
    "%PDF-1.4\n1 0 obj <</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\n";
const std::string Patched =
    "%PDF-1.4\n1 0 obj <</Type/Catalog/ViewerPreferences<</PageDirection/R2L/FitWindow true>>>>\n";

// Services that record what the run shows, with an optional hook into the event processing.
struct TRecorder {
    std::vector<std::string> notices;
    int eventRounds = 0;
    std::function<void()> onEvents;

    // The callbacks hold a pointer to this recorder, so it must outlive the run. Progress stays
    // unset; a test that wants it adds it to the returned copy.
    TPatchServices Services()
    {
        return {.ProcessMessages =
                    [this] {
                        ++eventRounds;
                        if (onEvents)
                            onEvents();
                    },
                .ShowMessage = [this](const std::string& text) { notices.push_back(text); }};
    }
};

// The message of the EPatchError that `run` raises, or nothing if it raises none.
template <typename Run> std::optional<std::string> FailureOf(Run run)
{
    try {
        run();
    } catch (const EPatchError& error) {
        // The text is copied into the result here, before the exception object is destroyed.
        return error.what();
    }
    // Also reached by a run that ended silently without writing, so a caller that expects success
    // has to look at the output or the notices too.
    return std::nullopt;
}

// Each test gets a fresh fixture, so neither input nor output exists until the test writes it.
class PatchFileTest : public testing::Test {
protected:
    TTempDir dir;
    TRecorder recorder;
    std::string input = dir.Path("in.pdf");
    std::string output = dir.Path("out.pdf");

    std::optional<std::string> Run(const std::string& from, const std::string& to)
    {
        return FailureOf([&] { PatchFile(from, to, recorder.Services()); });
    }
};

TEST_F(PatchFileTest, WritesThePatchedCopyAndShowsTheNotice)
{
    WriteFile(input, Pdf);
    // Much longer than Patched, so leftovers of the old content would show behind the new.
    WriteFile(output, std::string(1000, 'x')); // an existing output is emptied first

    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_EQ(ReadFile(output), Patched);
    EXPECT_EQ(ReadFile(input), Pdf);
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"完了しました。"});
}

// No bytes and no insertion still count as a completed run: the output is created and the notice
// is shown.
TEST_F(PatchFileTest, EmptyInputGivesEmptyOutput)
{
    WriteFile(input, "");
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_TRUE(fs::exists(output));
    EXPECT_EQ(ReadFile(output), "");
    EXPECT_EQ(recorder.notices.size(), 1u);
}

// An empty path, a missing file and a folder raise nothing, unlike the FIFO and the device in the
// next test, which are failures to open.
TEST_F(PatchFileTest, InputNamingNoFileEndsSilently)
{
    fs::create_directory(dir.Path("folder"));
    for (const std::string& path : {std::string(), dir.Path("missing.pdf"), dir.Path("folder")}) {
        EXPECT_EQ(Run(path, output), std::nullopt) << path;
        EXPECT_FALSE(fs::exists(output)) << path;
    }
    EXPECT_TRUE(recorder.notices.empty());
}

// Failures before a byte is copied: the window's text names the file, the failure carries the
// reason, and nothing is created, emptied or shown. None of them waits (a FIFO without a writer,
// a file held elsewhere).
TEST_F(PatchFileTest, FailuresToOpenOrCreateTellWhyAndTouchNothing)
{
    WriteFile(input, Pdf);
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.Path("folder"));
    fs::create_symlink(input, dir.Path("symlink.pdf"));
    fs::create_hard_link(input, dir.Path("hardlink.pdf"));
    WriteFile(dir.Path("held-in.pdf"), Pdf);
    WriteFile(dir.Path("held-out.pdf"), "held");
    TLockHolder heldInput(dir.Path("held-in.pdf"));
    TLockHolder heldOutput(dir.Path("held-out.pdf"));
    // The two texts also tell the cases apart: one is about the input, the other about the output,
    // and `named` below picks the path to match.
    const std::string Open = "ファイル %s は開けません", Create = "ファイル %s を作成できません";

    // The symbolic and the hard link have paths that differ from the input's, so comparing path
    // texts would not find that they lead to the same file.
    const struct {
        std::string from, to, text, reason;
    } cases[] = {
        {fifo, output, Open, "not a regular file"},
        {"/dev/null", output, Open, "not a regular file"},
        {dir.Path("held-in.pdf"), output, Open, "held by another program"},
        {input, dir.Path("held-out.pdf"), Create, "held by another program"},
        {input, "", Create, "No such file or directory"},
        {input, dir.Path("missing/out.pdf"), Create, "No such file or directory"},
        {input, dir.Path("folder"), Create, "Is a directory"},
        {input, input, Create, "the same file as the input"},
        {input, dir.Path("symlink.pdf"), Create, "the same file as the input"},
        {input, dir.Path("hardlink.pdf"), Create, "the same file as the input"},
    };
    for (const auto& c : cases) {
        const std::string named = c.text == Open ? c.from : c.to;
        // PatchFile is called directly because Run keeps just the message, while the reason and
        // the output's fate are checked here as well.
        try {
            PatchFile(c.from, c.to, recorder.Services());
            ADD_FAILURE() << c.from << " -> " << c.to << ": no failure";
        } catch (const EPatchError& error) {
            EXPECT_EQ(error.what(), PatchText::WithPath(c.text.c_str(), named)) << c.to;
            ASSERT_NE(error.Failure(), nullptr);
            EXPECT_EQ(error.Failure()->reason, c.reason) << c.from << " -> " << c.to;
            EXPECT_EQ(error.OutputFate(), TOutputFate::Untouched);
        }
        // Checked after each case, since emptying an output that is the input under another name
        // would destroy the input.
        EXPECT_EQ(ReadFile(input), Pdf) << c.to;
    }
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(ReadFile(dir.Path("held-out.pdf")), "held");
    EXPECT_TRUE(recorder.notices.empty());
}

// The first run fails at its output, when the input is already open, so the input has to be
// released as the exception leaves PatchFile.
TEST_F(PatchFileTest, AFailedRunLeavesNoFileOpenSoACorrectedRunSucceeds)
{
    WriteFile(input, Pdf);
    ASSERT_NE(Run(input, dir.Path("missing/out.pdf")), std::nullopt);
    // Both files are free again: another holder can take them at once.
    EXPECT_TRUE(TExclusiveFile::OpenForReading(input));
    // The file opened just above was a temporary and is closed by now; still held, it would keep
    // this run from opening the input.
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_EQ(ReadFile(output), Patched);
}

TEST_F(PatchFileTest, FilesAreHeldForTheWholeRun)
{
    WriteFile(input, Pdf);
    // The expectations in the hook count for nothing if it is not called, so the flag proves that
    // it was.
    bool checked = false;
    recorder.onEvents = [&] {
        // The hold works within one process too: a second open is refused even though the same
        // program asks for it.
        EXPECT_FALSE(TExclusiveFile::OpenForReading(input));
        EXPECT_FALSE(TExclusiveFile::CreateForWriting(output));
        checked = true;
    };
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_TRUE(checked);
}

// The inner run starts from the outer one's event processing, finds the input held and fails
// before it creates its output. The outer run goes on unharmed.
TEST_F(PatchFileTest, NestedRunOfTheSameInputFailsWhileTheFirstCompletes)
{
    WriteFile(input, Pdf);
    std::optional<std::string> nested;
    recorder.onEvents = [&] {
        recorder.onEvents = nullptr;
        nested = Run(input, dir.Path("other.pdf"));
    };
    EXPECT_EQ(Run(input, output), std::nullopt);
    // `nested` would still be empty if the hook had not run, so this also shows that the inner run
    // took place.
    EXPECT_EQ(nested, "ファイル " + input + " は開けません");
    EXPECT_EQ(ReadFile(output), Patched);
    EXPECT_FALSE(fs::exists(dir.Path("other.pdf")));
}

TEST_F(PatchFileTest, NestedRunOfOtherFilesCompletesFirst)
{
    WriteFile(input, Pdf);
    WriteFile(dir.Path("other-in.pdf"), Pdf);
    recorder.onEvents = [&] {
        recorder.onEvents = nullptr;
        EXPECT_EQ(Run(dir.Path("other-in.pdf"), dir.Path("other-out.pdf")), std::nullopt);
        // One notice at this point is the inner run's, shown while the outer one is still copying;
        // the outer run adds the second.
        EXPECT_EQ(recorder.notices.size(), 1u);
    };
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_EQ(recorder.notices.size(), 2u);
    EXPECT_EQ(ReadFile(dir.Path("other-out.pdf")), Patched);
    EXPECT_EQ(ReadFile(output), Patched);
}

// `copies` times 7 MiB with stretches of dense, sparse and no triggers.
std::string MixedInput(int copies)
{
    std::string big;
    for (int copy = 0; copy < copies; ++copy) {
        // Each value is the distance between triggers in a stretch of at least 1 MiB. With 0 the
        // stretch is a single piece with one trigger at its head; with 25, five letters part one
        // trigger from the next; with 300000, four pieces make 1200000 bytes. One copy holds 3 +
        // 41944 + 525 + 4 + 7490 = 49966 triggers.
        for (std::size_t spacing : {0u, 25u, 2000u, 0u, 300000u, 140u, 0u}) {
            for (std::size_t i = 0; i < 1024 * 1024; i += spacing ? spacing : 1024 * 1024) {
                // The filler letter depends on the piece's offset, so pieces that are swapped or
                // lost change the content and not just the length.
                std::string piece(spacing ? spacing : 1024 * 1024, static_cast<char>('a' + i % 26));
                piece.replace(0, 20, "/ViewerPreferences<<");
                big += piece;
            }
        }
    }
    return big;
}

// What the rule gives for `input`, and how many insertions it makes.
std::string RuleOutput(const std::string& input, std::int64_t* insertions = nullptr)
{
    std::string output;
    TDirectionPatch rule([&](const std::uint8_t* data, std::size_t length) {
        output.append(reinterpret_cast<const char*>(data), length);
    });
    // Fed as one block, so no trigger is split and the result can serve as the reference for runs
    // that read in blocks.
    rule.Feed(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    if (insertions != nullptr)
        *insertions = rule.Insertions();
    return output;
}

// The threads of this process.
std::size_t Threads()
{
    // The kernel keeps one entry per thread in this folder, and the iterator leaves out "." and
    // "..".
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// Several mebibytes pass through the reading thread, the ring and the writer thread: the output
// is what the rule gives.
TEST_F(PatchFileTest, ALargeInputComesOutAsTheRuleGivesIt)
{
    const std::string big = MixedInput(1);
    WriteFile(input, big);
    std::int64_t insertions = 0;
    const std::string expected = RuleOutput(big, &insertions);

    EXPECT_EQ(Run(input, output), std::nullopt);
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both strings of several megabytes on a
    // mismatch.
    EXPECT_TRUE(ReadFile(output) == expected);
    EXPECT_EQ(fs::file_size(output), expected.size());

    // A count, of its two halves at once: the same number.
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(input);
    ASSERT_TRUE(in);
    EXPECT_EQ(CountInsertions(*in, recorder.Services()), insertions);
}

// A process held up (here by slow events) runs on fewer than two processors, as when the other
// processor is busy: part-way, the writer's thread ends and the reading thread writes the rest.
// The output is the same.
TEST_F(PatchFileTest, ACopyGoingOnWithOneThreadGivesTheSameOutput)
{
    // Six copies make about 45 million bytes, enough blocks for the run to measure its processor
    // use and react to it.
    const std::string big = MixedInput(6);
    WriteFile(input, big);
    std::vector<std::size_t> threads;
    recorder.onEvents = [&] {
        // Taken in the run's own event processing, so the first sample still includes the writer's
        // thread.
        threads.push_back(Threads());
        // Sleeping lets time pass without using a processor, which pulls the share of the whole
        // process below the 1.1 processors that two busy threads would exceed.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };

    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_TRUE(ReadFile(output) == RuleOutput(big));
    ASSERT_FALSE(threads.empty());
    EXPECT_EQ(threads.front(), threads.back() + 1) << "the writer's thread ended part-way";
}

TEST_F(PatchFileTest, EventsAreHandledAtLeastEveryMebibyte)
{
    // Four whole mebibytes and five bytes more: a round for each of the four and one for the rest
    // make the five expected below.
    const std::size_t size = 4 * 1024 * 1024 + 5;
    WriteFile(input, std::string(size, 'x'));
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_GE(recorder.eventRounds, 5);
    EXPECT_EQ(fs::file_size(output), size);
}

TEST_F(PatchFileTest, ProgressReportsBytesAndInsertionsAfterEveryBlock)
{
    // The filler pushes the two triggers towards the end, past the first blocks, and each Pdf
    // brings one insertion.
    const std::string big = std::string(600 * 1024, 'x') + Pdf + Pdf;
    WriteFile(input, big);
    std::vector<TPatchProgress> reports;
    TPatchServices services = recorder.Services();
    services.Progress = [&](const TPatchProgress& progress) { reports.push_back(progress); };
    PatchFile(input, output, services);

    ASSERT_GE(reports.size(), 3u);
    // Equal neighbours are allowed: a report may repeat the byte count, but it must not go back.
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].done, reports[i].done);
    // `done` counts bytes of the input. The output is 36 bytes longer here, from two insertions of
    // 18, and does not enter into it.
    EXPECT_EQ(reports.back().done, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(reports.back().total, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(reports.back().insertions, 2);
}

TEST_F(PatchFileTest, EventsAreHandledWhileALargeOutputIsEmptied)
{
    WriteFile(input, Pdf);
    WriteFile(output, "");
    // 200 MiB to empty, against an input of one small block that accounts for a single round of
    // events.
    fs::resize_file(output, std::uintmax_t{200} << 20); // sparse: quick to make
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_GE(recorder.eventRounds, 2) << "once while emptying, once after the only block";
    EXPECT_EQ(ReadFile(output), Patched);
}

// /dev/full can be opened but refuses every write for lack of space, so the failure comes from
// writing and not from creating the output.
TEST_F(PatchFileTest, WriteFailureOnAFullDeviceIsReportedAndNoNoticeShown)
{
    WriteFile(input, Pdf);
    EXPECT_EQ(Run(input, "/dev/full"), "ファイル /dev/full に書き込めません");
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_TRUE(fs::exists("/dev/full")); // a device is never removed
}

// A regular output is written on a thread of its own: its failure still ends the run at once,
// with the system's reason, and the begun output is removed.
TEST_F(PatchFileTest, WriteFailureOfARegularFileStopsTheCopyAndRemovesTheOutput)
{
    WriteFile(input, std::string(32 * 1024 * 1024, 'x'));
    std::string reason;
    {
        // The limit lies far below the 32 MiB of input, so writing fails early in the copy. The
        // block around it lifts the limit before the checks that follow.
        TFileSizeLimit full(1024 * 1024);
        try {
            PatchFile(input, output, recorder.Services());
        } catch (const EPatchError& error) {
            EXPECT_EQ(std::string(error.what()), "ファイル " + output + " に書き込めません");
            reason = error.Failure()->reason;
            EXPECT_EQ(error.OutputFate(), TOutputFate::Removed);
        }
    }
    // Stays empty if nothing was raised, so this check also catches a run that did not fail.
    EXPECT_EQ(reason, "File too large");
    // With events at least once per mebibyte, reading all 32 MiB would give 32 rounds or more.
    EXPECT_LT(recorder.eventRounds, 32) << "the input was read on after the failure";
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(recorder.notices.empty());
}

// A device is accepted as output, although the same path is refused as input.
TEST_F(PatchFileTest, OutputToADeviceIsWrittenAsItIs)
{
    WriteFile(input, Pdf);
    EXPECT_EQ(Run(input, "/dev/null"), std::nullopt);
    EXPECT_EQ(recorder.notices.size(), 1u);
}

TEST_F(PatchFileTest, InputShrinkingUnderTheRunIsAReadFailureAndTheOutputIsRemoved)
{
    WriteFile(input, std::string(1024 * 1024, 'x'));
    // Runs in the middle of the copy, when the input has been opened at its full 1 MiB; later
    // rounds set the same 10 bytes again.
    recorder.onEvents = [&] { fs::resize_file(input, 10); };
    try {
        PatchFile(input, output, recorder.Services());
        ADD_FAILURE() << "the change went unnoticed";
    } catch (const EPatchError& error) {
        EXPECT_EQ(error.what(), "ファイル " + input + " を読み込めません");
        EXPECT_EQ(error.Failure()->reason, "the file changed during the run");
    }
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(recorder.notices.empty());
}

// Removing the path would take away the link and leave a half-written target behind, so the target
// is emptied instead. Its old content is not brought back.
TEST_F(PatchFileTest, AFailedOutputReachedThroughALinkIsEmptiedButTheLinkStays)
{
    WriteFile(input, std::string(1024 * 1024, 'x'));
    WriteFile(output, "old");
    fs::create_symlink(output, dir.Path("link.pdf"));
    recorder.onEvents = [&] { fs::resize_file(input, 10); };
    EXPECT_NE(Run(input, dir.Path("link.pdf")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.Path("link.pdf")));
    EXPECT_EQ(ReadFile(output), "");
}

} // namespace
