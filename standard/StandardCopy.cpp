#include "standard/StandardCopy.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "files/ExclusiveFile.h"
#include "patch/CopyLoop.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
// A copy inside the system goes in larger steps, since each call has a fixed cost that steps of a
// block would pay many times over (bench/README.md); 8 MiB still take a few milliseconds, so a
// request to stop is seen at once. Read and Write go a block at a time.
constexpr std::size_t InSystemStep = 8 * 1024 * 1024;

// Ends the copy early once the work beside it has failed; nobody is told of it.
struct TCopyStopped {};

// What a file output gets last of the input's bytes: more than the 1,024 bytes where readers
// look for "%PDF-". The copy of the rest starts as far in: the system copies inside a file more
// slowly from a few pages in, and as fast from 64 KiB in as from the start (bench/README.md).
constexpr std::size_t HeadSize = 64 * 1024;

// The first bytes of `input` (as many as it has, up to HeadSize), read from its position on.
std::vector<char> ReadHead(TExclusiveFile& input)
{
    std::vector<char> head(HeadSize);
    std::size_t read = 0;
    while (read < head.size()) {
        TFileResult<std::size_t> got = input.Read(head.data() + read, head.size() - read);
        if (!got)
            Fail(got.Failure());
        if (*got == 0)
            break;
        read += *got;
    }
    head.resize(read);
    return head;
}

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
// Stops early when `stop` is set.
//
// A file output gets zeros in place of the input's first bytes until the rest is copied: its
// revision may stand at its place before the copy ends, and a run killed outright (which nothing
// can clean up after) would otherwise leave a file of the full size that reads as a PDF, with a
// stretch of zeros where the input's bytes should be. Without "%PDF-" at its start, readers take
// it for none.
void Copy(TExclusiveFile& input, TExclusiveFile& output, const TPatchServices& services,
          const std::atomic<bool>& stop)
{
    std::vector<char> head;
    if (output.IsRegularFile()) {
        head = ReadHead(input);
        if (TFileResult<void> written =
                output.Write(std::vector<char>(head.size()).data(), head.size());
            !written)
            Fail(written.Failure());
    }
    std::vector<char> block;
    bool inSystem = true;
    const auto move = [&](std::size_t want) -> std::size_t {
        if (inSystem) {
            if (TFileResult<std::size_t> copied = output.CopyFrom(input, want))
                return *copied;
            inSystem = false;
        }
        block.resize(BlockSize);
        TFileResult<std::size_t> got = input.Read(block.data(), std::min(want, block.size()));
        if (!got)
            Fail(got.Failure());
        if (*got > 0) {
            if (TFileResult<void> written = output.Write(block.data(), *got); !written)
                Fail(written.Failure());
        }
        return *got;
    };
    CopyLoop(
        input, InSystemStep, move,
        [&](const TPatchProgress& progress) {
            if (stop)
                throw TCopyStopped{};
            if (services.ProcessMessages)
                services.ProcessMessages();
            if (services.Progress)
                services.Progress({.done = progress.done, .total = progress.total});
        },
        static_cast<std::int64_t>(head.size()));
    if (!head.empty()) {
        if (TFileResult<void> written = output.WriteAt(0, head.data(), head.size()); !written)
            Fail(written.Failure());
    }
}

// Work on a thread of its own, from construction on, beside the calling thread; the two share
// the input and the output at offsets only, but for the copy, which alone moves their positions.
// Left without Finish (the calling thread failed), it tells the work to stop and waits for it.
class TAside {
public:
    explicit TAside(std::function<void(const std::atomic<bool>& stop)> work)
        : thread_([this, work = std::move(work)] {
              try {
                  work(stop_);
              } catch (...) {
                  failure_ = std::current_exception();
                  failed_ = true;
              }
          })
    {
    }
    TAside(const TAside&) = delete;
    TAside& operator=(const TAside&) = delete;
    ~TAside()
    {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
        }
    }

    // Set once the work has failed: the calling thread may end early.
    const std::atomic<bool>& Failed() const { return failed_; }

    // Waits for the work to end; what it raised is raised here.
    void Finish()
    {
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<bool> failed_ = false;
    std::exception_ptr failure_;
    std::thread thread_; // last: started once the rest is made
};

// What a file output must end with: the planned revision's size and digest, kept when the
// revision itself has been written and let go.
struct TAppended {
    std::int64_t size = 0;
    std::string digest;
};

// Writes the planned revision into a file output at its place, after the input's bytes, and
// lets it go, so that no copy of it (a whole catalog, perhaps large) is held while libqpdf
// parses it back from there; the copy fills the file before it meanwhile.
TAppended PlaceRevision(TExclusiveFile& output, TStandardPlan& plan, const TQpdfWork& work)
{
    const std::unique_ptr<TDigest> digest = work.NewDigest();
    digest->Add(plan.revision.data(), plan.revision.size());
    const TAppended appended{static_cast<std::int64_t>(plan.revision.size()), digest->Finish()};
    if (TFileResult<void> written =
            output.WriteAt(plan.inputSize, plan.revision.data(), plan.revision.size());
        !written)
        Fail(written.Failure());
    std::string().swap(plan.revision);
    return appended;
}

// The copy of the input with the checked plan's revision: a file output gets the revision at its
// place first, so that it is let go before the copy; a stream or device gets it last.
TAppended CopyWithRevision(TExclusiveFile& input, TExclusiveFile& output, TStandardPlan& plan,
                           const TPatchServices& services, const TQpdfWork& work)
{
    const bool placed = output.IsRegularFile();
    const TAppended appended = placed
                                   ? PlaceRevision(output, plan, work)
                                   : TAppended{static_cast<std::int64_t>(plan.revision.size()), {}};
    const std::atomic<bool> goOn = false;
    Copy(input, output, services, goOn);
    if (!placed) {
        if (TFileResult<void> written = output.Write(plan.revision.data(), plan.revision.size());
            !written)
            Fail(written.Failure());
    }
    return appended;
}

// The written output, still held, has the planned size and ends with the planned revision, read
// back from the file: the input's bytes were read back with it before, so nothing need be parsed.
void CheckWritten(TExclusiveFile& output, std::int64_t inputSize, const TAppended& appended,
                  const TQpdfWork& work)
{
    const auto notAsWritten = [&] {
        throw EStandardRefusal(TRefusal::NotAsWritten, output.Name(),
                               N_("%s does not hold what was written; it was removed"));
    };
    const TFileResult<std::int64_t> size = output.Size();
    if (!size)
        Fail(size.Failure());
    if (*size != inputSize + appended.size)
        notAsWritten();
    // A revision is a few hundred bytes, seldom more: a block's room of fresh memory would cost
    // more to fault in than the reading.
    std::vector<char> block(
        static_cast<std::size_t>(std::min(static_cast<std::int64_t>(BlockSize), appended.size)));
    const std::unique_ptr<TDigest> digest = work.NewDigest();
    for (std::int64_t at = inputSize; at < *size;) {
        const auto want =
            static_cast<std::size_t>(std::min(static_cast<std::int64_t>(block.size()), *size - at));
        TFileResult<std::size_t> got = output.ReadAt(at, block.data(), want);
        if (!got)
            Fail(got.Failure());
        if (*got != want)
            notAsWritten();
        digest->Add(block.data(), want);
        at += static_cast<std::int64_t>(want);
    }
    if (digest->Finish() != appended.digest)
        notAsWritten();
}

// Lets a thread beside the calling one take its memory where the calling thread does. glibc gives
// such a thread an arena of its own, and there the large buffers that libqpdf frees after planning
// for a large catalog value are not reused by the reading back, as they are on the calling thread:
// the run's peak grows by about the size of the value (bench/README.md). The copy on the calling
// thread hardly allocates, so the two threads do not contend for the one arena.
std::atomic<bool> threadArenasKept = false;

void ShareTheCallingThreadsArena()
{
#ifdef __GLIBC__
    if (!threadArenasKept)
        mallopt(M_ARENA_MAX, 1);
#endif
}

// CopyWithRevision, then the written output read back where it can be.
void CopyAndCheck(TExclusiveFile& input, TExclusiveFile& output, TStandardPlan& plan,
                  const TPatchServices& services, const TQpdfWork& work)
{
    const TAppended appended = CopyWithRevision(input, output, plan, services, work);
    // A stream, or a device that keeps nothing (/dev/null), cannot be read back.
    if (output.IsRegularFile())
        CheckWritten(output, plan.inputSize, appended, work);
}

} // namespace

bool WorthPlanningBeside(const TExclusiveFile& input)
{
    constexpr std::int64_t Long = 32 << 20; // several milliseconds of copying
    const TFileResult<std::int64_t> size = input.Size();
    return size && *size >= Long;
}

void StandardCopyAndClose(TExclusiveFile& input, TExclusiveFile& output, TStandardPlan& plan,
                          const TPatchServices& services, const TQpdfWork& work)
{
    CloseAfterCopy(input, output, [&] { CopyAndCheck(input, output, plan, services, work); });
}

TStandardPlan StandardPlanCopyAndClose(TExclusiveFile& input, TExclusiveFile& output,
                                       const TStandardOptions& options,
                                       const TPatchServices& services, const TQpdfWork& work)
{
    TStandardPlan plan;
    CloseAfterCopy(input, output, [&] {
        if (!output.IsRegularFile() || !WorthPlanningBeside(input)) {
            plan = work.Plan(input, options);
            work.Check(input, options, plan);
            CopyAndCheck(input, output, plan, services, work);
            return;
        }
        // The copy goes on here from the start, the plan and its reading back beside it (on one
        // thread, so that libqpdf's memory freed by the plan serves the reading back again).
        TAppended appended;
        ShareTheCallingThreadsArena();
        {
            TAside planning([&](const std::atomic<bool>& copyFailed) {
                plan = work.Plan(input, options);
                if (copyFailed) // reading the plan back would be wasted
                    return;
                appended = PlaceRevision(output, plan, work);
                work.Check(input, options, plan, output, appended.size);
            });
            try {
                Copy(input, output, services, planning.Failed());
            } catch (const TCopyStopped&) {
                // The plan failed: its failure is the one to tell, by Finish.
            }
            planning.Finish();
        }
        CheckWritten(output, plan.inputSize, appended, work);
    });
    return plan;
}

void KeepThreadArenas() { threadArenasKept = true; }
