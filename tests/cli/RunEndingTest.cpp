// How runs of velmoria-cli end when they meet odd files, streams and signals: each case through
// the real executable, with real redirections, FIFOs, devices, signals and a second process.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/LockHolder.h"
#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Starts the real executable against files prepared in a temporary folder, disturbs it through
// redirections, FIFOs, signals, locks or limits, and compares its exit status, its exact messages
// and what is left on disk. Tests that must catch a run part-way use inputs too large for a pipe
// to swallow, or an input pipe held open, so the disturbance lands while the run is still busy.
// The fixture supplies a small input, an output name and a FIFO, and the reading helper paces the
// program at the FIFO's other end.
const std::string Cli = VELMORIA_CLI;
const std::string Pdf = "%PDF <</ViewerPreferences<<>>>>\n";
// Pdf with the 18 bytes "/PageDirection/R2L" inserted inside the inner dictionary; everything else
// is unchanged.
const std::string Patched = "%PDF <</ViewerPreferences<</PageDirection/R2L>>>>\n";
// Larger than the copy's blocks and than a pipe's buffer, so that a run is caught part-way.
const std::string LargePdf = Pdf + std::string(1 << 20, 'x');

std::string Line(const std::string& text) { return "velmoria-cli: " + text + "\n"; }

class RunEndingTest : public testing::Test {
protected:
    // Must stay the first member: the paths below are initialised from it, and members are
    // initialised in the order of their declaration. GoogleTest makes a new fixture for each test,
    // so no test sees another's files.
    TTempDir dir;
    std::string b = dir.Path("b.pdf");
    std::string out = dir.Path("out.pdf");
    std::string fifo = dir.Path("fifo");

    void SetUp() override
    {
        WriteFile(b, Pdf);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }

    // Opens the FIFO for reading before a writer comes, as a program at the other end would.
    int FifoReader() const { return ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
};

// Reads from the FIFO reader `fd` until `length` bytes came or the writer left.
std::string ReadFrom(int fd, std::size_t length = std::string::npos)
{
    // Until a writer comes, a read would find the end; poll waits for one (Linux).
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, -1);
    ::fcntl(fd, F_SETFL, 0);
    std::string data;
    char buffer[65536];
    // With the default length the loop ends only when read returns 0 (the writer has left) or
    // fails. Otherwise each read is capped at what is still wanted: a length of 1 takes exactly
    // one byte and leaves the rest in the pipe, which keeps a large writer blocked.
    while (data.size() < length) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, length - data.size()));
        if (got <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
}

TEST_F(RunEndingTest, OddStreamsAndFilesFailWithTheReasonAndLoseNothing)
{
    using R = TStartOptions::TRedirection;
    fs::create_directory(dir.Path("out"));
    // In the batch case this file's output in the same folder would be itself, so it is refused.
    // The plain x.pdf beside the folder maps to the same output and must be skipped, although
    // nothing was written there.
    WriteFile(dir.Path("out/x.pdf"), Pdf);
    const std::string x = dir.Path("x.pdf");
    WriteFile(x, "plain");
    const std::string odd = dir.Path("a\nb\033[2J.pdf");
    WriteFile(odd, Pdf);
    // The name as a shell would accept it: plain parts in single quotes, the newline as $'\n' and
    // the escape character as $'\033'. The message thus stays on one line and sends no control
    // sequence to a terminal.
    const std::string oddShown = "'" + dir.Path("a") + "'$'\\n''b'$'\\033''[2J.pdf'";
    const std::string sameAsInput = ". (the same file as the input)";

    const struct {
        const char* what;
        std::vector<std::string> args;
        TStartOptions options;
        int status;
        // Standard output is expected to be empty unless a case says otherwise; only the last
        // case, which counts one file and fails to find the other, gives a text here.
        std::string err, out = {};
    } cases[] = {
        {"- b.pdf < b.pdf",
         {Cli, "-", b},
         {{R{0, b, O_RDONLY}}},
         1,
         Line("cannot create " + b + sameAsInput)},
        {"b.pdf - >> b.pdf",
         {Cli, b, "-"},
         {{R{1, b, O_WRONLY | O_APPEND}}},
         1,
         Line("cannot create standard output" + sameAsInput)},
        {"b.pdf - 1<> b.pdf",
         {Cli, b, "-"},
         {{R{1, b, O_RDWR}}},
         1,
         Line("cannot create standard output" + sameAsInput)},
        {"- - < b.pdf 1<> b.pdf",
         {Cli, "-", "-"},
         {{R{0, b, O_RDONLY}, R{1, b, O_RDWR}}},
         1,
         Line("cannot create standard output" + sameAsInput)},
        {"a FIFO that nobody reads",
         {Cli, b, fifo},
         {},
         1,
         Line("cannot create " + fifo + ". (nothing reads from it)")},
        {"--count > /dev/full",
         {Cli, "--count", b},
         {{R{1, "/dev/full", O_WRONLY}}},
         1,
         Line("cannot write standard output. (No space left on device)")},
        {"--help >&-",
         {Cli, "--help"},
         {{R{1, "", 0}}},
         1,
         Line("cannot write standard output. (Bad file descriptor)")},
        {"--version > /dev/full",
         {Cli, "--version"},
         {{R{1, "/dev/full", O_WRONLY}}},
         1,
         Line("cannot write standard output. (No space left on device)")},
        {"a size of 0 with content",
         {Cli, "/proc/self/status", out},
         {},
         1,
         Line("cannot read /proc/self/status. (the file changed during the run)") +
             Line("the incomplete " + out + " was removed")},
        {"batch: an output that is an earlier, refused input",
         {Cli, "-q", "-o", dir.Path("out"), dir.Path("out/x.pdf"), x},
         {},
         1,
         Line("cannot create " + dir.Path("out/x.pdf") + sameAsInput) +
             Line(x + ": skipped, since " + dir.Path("out/x.pdf") +
                  " is one of the files to patch")},
        {"control characters in names",
         {Cli, "--count", odd, odd + "\n"},
         {},
         1,
         Line("cannot find '" + dir.Path("a") + "'$'\\n''b'$'\\033''[2J.pdf'$'\\n'"),
         oddShown + ": 1\n"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgram(c.args, "", c.options);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        // Checked after each case, since the cases share this input: a redirected output that
        // truncated it or appended to it would also spoil the cases that follow.
        EXPECT_EQ(ReadFile(b), Pdf) << c.what;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(ReadFile(dir.Path("out/x.pdf")), Pdf);
    // The refused FIFO must be neither removed as an incomplete output nor replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(RunEndingTest, BatchRecordsOnlyOutputsThatWereWritten)
{
    fs::create_directory(dir.Path("out"));
    fs::create_directory(dir.Path("gone"));
    // Both inputs map to out/b.pdf. The first does not exist, so it must not claim that name: the
    // second is still written, not skipped as a duplicate, while the status stays 1 for the
    // missing one.
    const TProgramResult result =
        RunProgram({Cli, "-q", "-o", dir.Path("out"), dir.Path("gone/b.pdf"), b});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, Line("cannot find " + dir.Path("gone/b.pdf") + "."));
    EXPECT_EQ(ReadFile(dir.Path("out/b.pdf")), Patched);
}

// Two files whose outputs are one file, here by two links to it, are caught by the file's
// identity: the later one is skipped rather than written over the earlier one's result.
TEST_F(RunEndingTest, BatchSkipsAnOutputThatIsAnEarlierOneUnderAnotherName)
{
    fs::create_directory(dir.Path("out"));
    fs::create_directory(dir.Path("x"));
    WriteFile(dir.Path("out/a.pdf"), "an earlier output");
    // out/a.pdf and out/c.pdf are now one file under two names, so comparing paths alone would not
    // notice that the second output overwrites the first.
    fs::create_hard_link(dir.Path("out/a.pdf"), dir.Path("out/c.pdf"));
    const std::string c = dir.Path("x/c.pdf");
    // Differs from the other input, so writing it over the shared file would show in the final
    // comparison.
    WriteFile(c, "%PDF <</ViewerPreferences<</Other true>>>>\n");
    WriteFile(dir.Path("x/a.pdf"), Pdf);
    const TProgramResult result =
        RunProgram({Cli, "-q", "-o", dir.Path("out"), dir.Path("x/a.pdf"), c});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, Line(c + ": skipped, since " + dir.Path("out/c.pdf") +
                               " was written from an earlier file"));
    EXPECT_EQ(ReadFile(dir.Path("out/a.pdf")), Patched);
}

// A failed run says what became of its output as it was done: an output named by a symbolic
// link has its target emptied, and the link stays.
TEST_F(RunEndingTest, AFailedRunSaysWhatBecameOfALinkedOutput)
{
    const std::string target = dir.Path("target.pdf");
    WriteFile(target, "an earlier output");
    fs::create_symlink(target, out);
    // This input reports a size of 0 yet has content, so the run fails after its output has been
    // opened.
    const TProgramResult result = RunProgram({Cli, "/proc/self/status", out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, Line("cannot read /proc/self/status. (the file changed during the run)") +
                              Line(out + " was emptied; the link by that name stays"));
    // is_symlink looks at the link itself, without following it. Together with the next check it
    // shows that the link survived and that its target holds neither the earlier text nor partial
    // output.
    EXPECT_TRUE(fs::is_symlink(out));
    EXPECT_EQ(ReadFile(target), "");
}

TEST_F(RunEndingTest, SignalsEndTheRunAndRemoveTheIncompleteOutput)
{
    const struct {
        int signal;
        std::string output;
        std::string err;
    } cases[] = {
        {SIGINT, out, Line("interrupted; the incomplete " + out + " was removed")},
        {SIGTERM, out, Line("interrupted; the incomplete " + out + " was removed")},
        {SIGHUP, out, Line("interrupted; the incomplete " + out + " was removed")},
        {SIGINT, "-", Line("interrupted; standard output is incomplete")},
    };
    for (const auto& c : cases) {
        // Written anew for each case because the runs before it removed the file. In the last case
        // it is not the output, so it must survive.
        WriteFile(out, "an earlier output");
        TRunningProgram program({Cli, "-", c.output});
        program.Write(LargePdf); // then it waits for more, on the pipe this test holds open
        // A signal sent before the handler is in place would take its default action and kill the
        // process, with no message and no clean-up.
        program.WaitUntilCatching(c.signal);
        program.Signal(c.signal);
        const TProgramResult result = program.Wait();
        // The shell's convention for a run ended by a signal: SIGINT, number 2, gives 130 and
        // SIGTERM, number 15, gives 143.
        EXPECT_EQ(result.status, 128 + c.signal) << c.signal;
        EXPECT_EQ(result.err, c.err) << c.signal;
        EXPECT_EQ(fs::exists(out), c.output == "-") << c.signal;
    }
}

TEST_F(RunEndingTest, ASignalIgnoredAtStartStaysIgnored)
{
    TRunningProgram program({Cli, "-q", "-", out}, {.redirections = {}, .ignoredSignal = SIGHUP});
    program.Write(Pdf);
    // Waits on SIGTERM, not SIGHUP: a signal that stays ignored never gets a handler to wait for.
    program.WaitUntilCatching(SIGTERM);
    program.Signal(SIGHUP);
    const TProgramResult result = program.Wait();
    // A SIGHUP that was acted on would give 129 and no output; here the run finishes as if nothing
    // had been sent.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(out), Patched);
}

TEST_F(RunEndingTest, AFifoWithAReaderIsWrittenAsAStream)
{
    // The reading end has to be open before the program starts, since a FIFO without a reader is
    // refused. Opening it with O_NONBLOCK returns at once instead of waiting for a writer.
    const int reader = FifoReader();
    TRunningProgram program({Cli, "-q", b, fifo});
    EXPECT_EQ(ReadFrom(reader), Patched);
    ::close(reader);
    EXPECT_EQ(program.Wait().status, 0);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(RunEndingTest, AFifoReaderThatGoesAwayIsAWriteError)
{
    // Replaces the small input. Over 1 MiB cannot fit in the pipe, so once one byte has been read
    // the program still has data to write when the reader closes.
    WriteFile(b, LargePdf);
    const int reader = FifoReader();
    TRunningProgram program({Cli, b, fifo});
    ReadFrom(reader, 1); // the copy has begun
    ::close(reader);
    const TProgramResult result = program.Wait();
    EXPECT_EQ(result.status, 1);
    // SIGPIPE would by default end the process silently; the message shows that the run got the
    // error from its write and went on to report it.
    EXPECT_EQ(result.err, Line("cannot write " + fifo + ". (Broken pipe)") +
                              Line(fifo + " keeps what was written to it"));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(RunEndingTest, AnInputThatGrowsDuringTheRunIsAReadError)
{
    const struct {
        const char* mode;
        std::string input;
    } cases[] = {
        {"", LargePdf},
#ifdef VELMORIA_STANDARD
        // Its revision is planned and read back within the size measured first.
        {"--standard", SmallPdf("/Padding (" + std::string(1 << 20, 'x') + ")")},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Restores the input for each mode, because the round before has appended to it.
        WriteFile(b, c.input);
        const int reader = FifoReader();
        std::vector<std::string> args = {Cli, b, fifo};
        // An empty mode is left out altogether, since an empty string would reach the program as
        // an argument of its own. Otherwise the option goes right after the program's name.
        if (*c.mode != '\0')
            args.insert(args.begin() + 1, c.mode);
        TRunningProgram program(args);
        ReadFrom(reader, 1); // the size has been measured: the copy has begun writing
        {
            const int grow = ::open(b.c_str(), O_WRONLY | O_APPEND);
            // Appends the 20 bytes of another dictionary opening while the copy is held up by the
            // full pipe, so the file ends up longer than the size measured at the start.
            ASSERT_EQ(::write(grow, "/ViewerPreferences<<", 20), 20);
            ::close(grow);
        }
        // Drains the FIFO until the program closes it. Without this the run would stay blocked on
        // the full pipe and Wait would not return; closing the reader early would produce a broken
        // pipe instead of the read error wanted here.
        ReadFrom(reader);
        ::close(reader);
        const TProgramResult result = program.Wait();
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, Line("cannot read " + b + ". (the file changed during the run)") +
                                  Line(fifo + " keeps what was written to it"));
    }
}

TEST_F(RunEndingTest, AFailedOutputLeavesNoPartialBytesUnderAnotherLink)
{
    WriteFile(b, LargePdf);
    WriteFile(out, "an earlier output");
    // Removing the output deletes just one of the file's two names. Whatever the file still held
    // would remain readable through this link.
    fs::create_hard_link(out, dir.Path("link.pdf"));
    // A limit on the size of files makes the write fail part-way, as a full disk would.
    const TProgramResult result = RunProgram(
        {Cli, b, out}, "", {.redirections = {}, .ignoredSignal = 0, .fileSizeLimit = 300 << 10});
    EXPECT_EQ(result.status, 1);
    // The limit of 307200 bytes is reached well before the input's 1 MiB is copied. Passing it
    // raises SIGXFSZ, which by default kills the process, so this message also shows that the run
    // outlived the signal.
    EXPECT_EQ(result.err, Line("cannot write " + out + ". (File too large)") +
                              Line("the incomplete " + out + " was removed"));
    EXPECT_FALSE(fs::exists(out));
    // Empty means the file was truncated as well as unlinked; the earlier output is lost by then,
    // but no half-written PDF is left.
    EXPECT_EQ(ReadFile(dir.Path("link.pdf")), "");
}

TEST_F(RunEndingTest, RecordLocksOfOtherProgramsAreSeen)
{
    WriteFile(out, "held");
    {
        // Held only within this block: the input must be free again below, or the second run would
        // fail on it before reaching the locked output.
        TLockHolder holder(b, TLockHolder::TKind::RecordLock);
        const TProgramResult result = RunProgram({Cli, b, dir.Path("new.pdf")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, Line("cannot open " + b + ". (held by another program)"));
    }
    TLockHolder holder(out, TLockHolder::TKind::RecordLock);
    const TProgramResult result = RunProgram({Cli, b, out});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, Line("cannot create " + out + ". (held by another program)"));
    // The lock has to be noticed before the output is truncated, otherwise the refused run would
    // already have destroyed its content.
    EXPECT_EQ(ReadFile(out), "held");
    EXPECT_FALSE(fs::exists(dir.Path("new.pdf")));
}

} // namespace
