// Batches and counts with several files at once (-j): what a batch promises one file at a time
// holds, through the real executable on real files, FIFOs and signals.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Cli = VELMORIA_CLI;
const std::string Pdf = "%PDF <</ViewerPreferences<<>>>>\n";
const std::string Patched = "%PDF <</ViewerPreferences<</PageDirection/R2L>>>>\n";

std::string Line(const std::string& text) { return "velmoria-cli: " + text + "\n"; }

// Reads `fd` to its end, once a writer has come.
std::string ReadAll(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, -1);
    ::fcntl(fd, F_SETFL, 0);
    std::string data;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, static_cast<std::size_t>(got));
    return data;
}

// Waits, a few seconds at most, until `done` holds.
template <typename TCondition> bool WaitFor(TCondition done)
{
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

class JobsTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const std::string& name) const { return dir.Path(name); }
    void SetUp() override { fs::create_directory(Path("out")); }
};

// The first file's output is a FIFO that is read only once the third file's output is whole, so
// the third file is done first; its line still comes after the first's and the second's, which
// fails and does not stop the batch.
TEST_F(JobsTest, LinesComeInTheOperandsOrderWhenALaterFileIsDoneFirst)
{
    const std::string slow = Path("slow.pdf"), missing = Path("missing.pdf"), b = Path("b.pdf");
    // Larger than a pipe holds, so the first file cannot be done before the FIFO is read.
    const std::string large = Pdf + std::string(1 << 20, 'x');
    WriteFile(slow, large);
    WriteFile(b, Pdf);
    const std::string fifo = Path("out/slow.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* jobs : {"-j2", "--jobs=3"}) {
        SCOPED_TRACE(jobs);
        fs::remove(Path("out/b.pdf"));
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        TRunningProgram program({Cli, jobs, "-o", Path("out"), slow, missing, b});
        EXPECT_TRUE(WaitFor([&] {
            std::error_code error;
            return fs::file_size(Path("out/b.pdf"), error) == Patched.size() &&
                   ReadFile(Path("out/b.pdf")) == Patched;
        }));
        EXPECT_EQ(ReadAll(reader).size(), large.size() + 18);
        ::close(reader);
        const TProgramResult result = program.Wait();
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, Line(slow + " -> " + fifo + ": 1 insertion") +
                                  Line("cannot find " + missing + ".") +
                                  Line(b + " -> " + Path("out/b.pdf") + ": 1 insertion"));
    }
}

// Counting prints its lines on standard output in the operands' order too, and two operands
// whose outputs are one file are caught whichever worker meets the second.
TEST_F(JobsTest, CountsAndOneOutputForTwoFiles)
{
    fs::create_directories(Path("a"));
    fs::create_directories(Path("b"));
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back(Path(std::string(i % 2 ? "a/" : "b/") + std::to_string(i / 2) + ".pdf"));
        WriteFile(files.back(), i % 3 ? Pdf : Pdf + Pdf);
    }
    // One file three times, under two names: each count reads it in turn.
    const std::string again = Path("a/../a/0.pdf");
    std::vector<std::string> args = {Cli, "-j", "4", "-q", "--count", files[1], again};
    args.insert(args.end(), files.begin(), files.end());
    const TProgramResult counted = RunProgram(args);
    EXPECT_EQ(counted.status, 0) << counted.err;
    std::string expected = files[1] + ": 1\n" + again + ": 1\n";
    for (int i = 0; i < 12; ++i)
        expected += files[i] + ": " + (i % 3 ? "1" : "2") + "\n";
    EXPECT_EQ(counted.out, expected);

    args = {Cli, "-j", "0", "-q", "-o", Path("out")};
    args.insert(args.end(), files.begin(), files.end());
    const TProgramResult batch = RunProgram(args);
    EXPECT_EQ(batch.status, 1);
    std::string skipped;
    for (int i = 1; i < 12; i += 2)
        skipped += Line(files[i] + ": skipped, since " + Path("out/" + std::to_string(i / 2)) +
                        ".pdf was written from an earlier file");
    EXPECT_EQ(batch.err, skipped);
    for (int i = 0; i < 12; i += 2)
        EXPECT_EQ(ReadFile(Path("out/" + std::to_string(i / 2) + ".pdf")),
                  i % 3 ? Patched : Patched + Patched);
}

// A stop during a batch of several files at once: every worker stops between blocks, and every
// output is either whole or gone.
TEST_F(JobsTest, AStopLeavesNoIncompleteOutput)
{
    const std::string large = Pdf + std::string(24 << 20, 'x');
    std::vector<std::string> args = {Cli, "-q", "-j", "2", "-o", Path("out")};
    for (int i = 0; i < 4; ++i) {
        args.push_back(Path("in" + std::to_string(i) + ".pdf"));
        WriteFile(args.back(), large);
    }
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        for (const auto& entry : fs::directory_iterator(Path("out")))
            fs::remove(entry.path());
        TRunningProgram program(args);
        program.WaitUntilCatching(signal);
        EXPECT_TRUE(WaitFor([&] {
            std::error_code error;
            return fs::file_size(Path("out/in0.pdf"), error) > 0 && !error;
        }));
        program.Signal(signal);
        const TProgramResult result = program.Wait();
        EXPECT_EQ(result.status, 128 + signal) << result.err;
        for (const auto& entry : fs::directory_iterator(Path("out")))
            EXPECT_EQ(fs::file_size(entry.path()), large.size() + 18) << entry.path();
        EXPECT_NE(result.err.find("interrupted; the incomplete "), std::string::npos) << result.err;
    }
}

// Two processes given one output name at once, again and again (as two xargs -P tasks, or two
// machines on one shared folder): one writes it, the other fails with the cannot-create line
// and leaves it alone, and the output is always one run's whole output, never a mix of two.
TEST_F(JobsTest, TwoProcessesRacingForOneOutputNeverMixIt)
{
    const std::string out = Path("out/race.pdf");
    // Each mode's two inputs, and what each gives when run alone (the same bytes every time).
    struct TMode {
        std::vector<std::string> options;
        std::vector<std::string> inputs;
        std::string whole[2] = {};
    };
    std::vector<TMode> modes(1);
    modes[0].options = {"-q"};
    modes[0].inputs = {Path("ones.pdf"), Path("twos.pdf")};
    WriteFile(modes[0].inputs[0], Pdf + std::string(3 << 20, '1'));
    WriteFile(modes[0].inputs[1], Pdf + std::string(3 << 20, '2'));
#ifdef VELMORIA_STANDARD
    modes.emplace_back();
    modes[1].options = {"-q", "--standard"};
    modes[1].inputs = {Path("a.pdf"), Path("b.pdf")};
    WriteFile(modes[1].inputs[0], SmallPdf("/Pad (" + std::string(3 << 20, '1') + ")"));
    WriteFile(modes[1].inputs[1], SmallPdf("/Pad (" + std::string(3 << 20, '2') + ")"));
#endif
    const auto args = [&](const TMode& mode, int which) {
        std::vector<std::string> line = {Cli};
        line.insert(line.end(), mode.options.begin(), mode.options.end());
        line.insert(line.end(), {mode.inputs[static_cast<std::size_t>(which)], out});
        return line;
    };
    for (TMode& mode : modes) {
        for (int which : {0, 1}) {
            ASSERT_EQ(RunProgram(args(mode, which)).status, 0);
            mode.whole[which] = ReadFile(out);
        }
    }
    int refused = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 60 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE(round);
        const TMode& mode = modes[static_cast<std::size_t>(round) % modes.size()];
        if (round % 4 < 2) // else the output exists, and is written over
            fs::remove(out);
        TRunningProgram one(args(mode, 0));
        TRunningProgram two(args(mode, 1));
        const TProgramResult results[] = {one.Wait(), two.Wait()};
        int written = 0;
        for (const TProgramResult& result : results) {
            if (result.status == 0) {
                ++written;
                EXPECT_EQ(result.err, "");
            } else {
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.err, Line("cannot create " + out + ". (held by another program)"));
            }
        }
        EXPECT_GE(written, 1);
        refused += 2 - written;
        const std::string output = ReadFile(out);
        EXPECT_TRUE(output == mode.whole[0] || output == mode.whole[1]) << output.substr(0, 80);
    }
    std::cout << refused << " runs refused\n";
}

#ifdef VELMORIA_STANDARD
// With --standard, a run that plans ends the program at once on a stop, but not while another
// file's output is being written: a long input is copied into its new output while it is planned,
// and that output is removed, not left incomplete, when a stop comes as the other file plans.
TEST_F(JobsTest, AStopAtOnceWaitsForAnotherFilesOutput)
{
    const std::string longInput = Path("long.pdf"), planned = Path("planned.pdf");
    WriteFile(longInput, SmallPdf("/Pad (" + std::string(33 << 20, 'x') + ")"));
    WriteFile(planned, SmallPdf("/Pad (" + std::string(12 << 20, 'y') + ")"));
    fs::create_directory(Path("whole"));
    ASSERT_EQ(RunProgram({Cli, "-q", "--standard", "-o", Path("whole"), longInput, planned}).status,
              0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& entry : fs::directory_iterator(Path("out")))
            fs::remove(entry.path());
        TRunningProgram program(
            {Cli, "-q", "--standard", "-j", "2", "-o", Path("out"), longInput, planned});
        program.WaitUntilCatching(SIGTERM);
        EXPECT_TRUE(WaitFor([&] { return fs::exists(Path("out/long.pdf")); }));
        program.Signal(SIGTERM);
        const TProgramResult result = program.Wait();
        EXPECT_EQ(result.status, 128 + SIGTERM) << result.err;
        for (const char* name : {"long.pdf", "planned.pdf"}) {
            if (fs::exists(Path(std::string("out/") + name))) {
                EXPECT_TRUE(ReadFile(Path(std::string("out/") + name)) ==
                            ReadFile(Path(std::string("whole/") + name)))
                    << name << " was left incomplete: " << result.err;
            }
        }
    }
}
#endif

TEST_F(JobsTest, WrongNumbersAreAWrongCommandLine)
{
    for (const char* jobs : {"-j", "-jx", "--jobs=-1", "--jobs=1025", "-j1.5"}) {
        SCOPED_TRACE(jobs);
        const TProgramResult result = RunProgram({Cli, jobs, "--count", Path("a.pdf")});
        EXPECT_EQ(result.status, 2) << result.err;
    }
}

} // namespace
