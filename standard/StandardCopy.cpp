#include "standard/StandardCopy.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "files/ExclusiveFile.h"
#include "patch/CopyLoop.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "standard/PlanCheck.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

// Ends the copy early once the check of the plan has failed; nobody is told of it.
struct TCopyStopped {};

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
// Stops early when `stop` is set.
void Copy(TExclusiveFile& input, TExclusiveFile& output, const TStandardPlan& plan,
          const TPatchServices& services, const std::atomic<bool>& stop)
{
    std::vector<char> block;
    bool inSystem = true;
    const auto move = [&](std::size_t want) -> std::size_t {
        if (inSystem) {
            if (TFileResult<std::size_t> copied = output.CopyFrom(input, want))
                return *copied;
            inSystem = false;
        }
        block.resize(BlockSize);
        TFileResult<std::size_t> got = input.Read(block.data(), want);
        if (!got)
            Fail(got.Failure());
        if (*got > 0) {
            if (TFileResult<void> written = output.Write(block.data(), *got); !written)
                Fail(written.Failure());
        }
        return *got;
    };
    CopyLoop(input, BlockSize, move, [&](const TPatchProgress& progress) {
        if (stop)
            throw TCopyStopped{};
        if (services.ProcessMessages)
            services.ProcessMessages();
        if (services.Progress)
            services.Progress({.done = progress.done, .total = plan.inputSize});
    });
}

// The copy on a thread of its own while the calling thread reads the planned revision back: the
// check reads the input only at offsets, leaving the copy's position alone, and runs where the
// plan ran, so that libqpdf's memory freed by the plan serves it again.
void CopyWhileChecking(TExclusiveFile& input, TExclusiveFile& output, const TStandardPlan& plan,
                       const TStandardOptions& options, const TPatchServices& services)
{
    std::atomic<bool> stop = false;
    std::exception_ptr copyFailure;
    std::thread copy([&] {
        try {
            Copy(input, output, plan, services, stop);
        } catch (...) {
            copyFailure = std::current_exception();
        }
    });
    try {
        CheckPlan(input, options, plan);
    } catch (...) {
        stop = true;
        copy.join();
        throw;
    }
    copy.join();
    if (copyFailure)
        std::rethrow_exception(copyFailure);
    if (TFileResult<void> written = output.Write(plan.revision.data(), plan.revision.size());
        !written)
        Fail(written.Failure());
}

// The written output, still held, has the planned size and ends with the planned revision, read
// back from the file: the input's bytes were read back with it before, so nothing need be parsed.
void CheckWritten(TExclusiveFile& output, const TStandardPlan& plan)
{
    const auto notAsWritten = [&] {
        throw EStandardRefusal(TRefusal::NotAsWritten, output.Name(),
                               N_("%s does not hold what was written; it was removed"));
    };
    const TFileResult<std::int64_t> size = output.Size();
    if (!size)
        Fail(size.Failure());
    if (*size != plan.inputSize + static_cast<std::int64_t>(plan.revision.size()))
        notAsWritten();
    std::vector<char> block(BlockSize);
    for (std::size_t at = 0; at < plan.revision.size();) {
        const std::size_t want = std::min(block.size(), plan.revision.size() - at);
        TFileResult<std::size_t> got =
            output.ReadAt(plan.inputSize + static_cast<std::int64_t>(at), block.data(), want);
        if (!got)
            Fail(got.Failure());
        if (*got != want || plan.revision.compare(at, want, block.data(), want) != 0)
            notAsWritten();
        at += want;
    }
}

} // namespace

void StandardCopyAndClose(TExclusiveFile& input, TExclusiveFile& output, const TStandardPlan& plan,
                          const TStandardOptions& options, const TPatchServices& services)
{
    CloseAfterCopy(input, output, [&] {
        CopyWhileChecking(input, output, plan, options, services);
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back.
        if (output.IsRegularFile())
            CheckWritten(output, plan);
    });
}
