#include "standard/StandardCopy.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

EPatchError CannotWrite(const std::string& OutputPath)
{
    StopIfInterrupted(); // a write that waited was cut short
    return EPatchError(PatchText::CannotWrite, OutputPath, FailureReason());
}

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
// Stops early when `stop` is set.
void Copy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile& output,
          const std::string& OutputPath, const TStandardPlan& plan, const TPatchServices& services,
          const std::atomic<bool>& stop)
{
    std::vector<char> block;
    bool inSystem = true;
    TPatchProgress progress{.done = 0, .total = plan.inputSize};
    while (progress.done < plan.inputSize && !stop) {
        StopIfInterrupted();
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(plan.inputSize - progress.done, BlockSize));
        std::optional<std::size_t> got = inSystem ? output.CopyFrom(input, want) : std::nullopt;
        if (!got) {
            inSystem = false;
            block.resize(BlockSize);
            got = input.Read(block.data(), want);
            if (got && *got > 0 && !output.Write(block.data(), *got))
                throw CannotWrite(OutputPath);
        }
        if (!got || *got == 0) { // an error, or a file that shrank under the run
            StopIfInterrupted();
            throw EPatchError(PatchText::CannotRead, InputPath,
                              got ? "the file changed during the run" : FailureReason());
        }
        progress.done += static_cast<std::int64_t>(*got);
        if (services.ProcessMessages)
            services.ProcessMessages();
        if (services.Progress)
            services.Progress(progress);
    }
}

// The copy on a thread of its own while the calling thread reads the planned revision back: the
// check reads the input only at offsets, leaving the copy's position alone, and runs where the
// plan ran, so that libqpdf's memory freed by the plan serves it again.
void CopyWhileChecking(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile& output,
                       const std::string& OutputPath, const TStandardPlan& plan,
                       const TStandardOptions& options, const TPatchServices& services)
{
    std::atomic<bool> stop = false;
    std::exception_ptr copyFailure;
    std::thread copy([&] {
        try {
            Copy(input, InputPath, output, OutputPath, plan, services, stop);
        } catch (...) {
            copyFailure = std::current_exception();
        }
    });
    try {
        CheckPlan(input, InputPath, options, plan);
    } catch (...) {
        stop = true;
        copy.join();
        throw;
    }
    copy.join();
    if (copyFailure)
        std::rethrow_exception(copyFailure);
    if (!output.Write(plan.revision.data(), plan.revision.size()))
        throw CannotWrite(OutputPath);
}

// The written output, still held, has the planned size and ends with the planned revision, read
// back from the file: the input's bytes were read back with it before, so nothing need be parsed.
void CheckWritten(TExclusiveFile& output, const std::string& OutputPath, const TStandardPlan& plan)
{
    const auto written = plan.inputSize + static_cast<std::int64_t>(plan.revision.size());
    const std::string notAsWritten = OutputPath + " does not hold what was written; it was removed";
    if (output.Size() != written)
        throw EPatchError(notAsWritten);
    std::vector<char> block(BlockSize);
    for (std::size_t at = 0; at < plan.revision.size();) {
        const std::size_t want = std::min(block.size(), plan.revision.size() - at);
        const std::optional<std::size_t> got =
            output.ReadAt(plan.inputSize + static_cast<std::int64_t>(at), block.data(), want);
        if (!got)
            throw EPatchError(PatchText::CannotRead, OutputPath, FailureReason());
        if (*got != want || plan.revision.compare(at, want, block.data(), want) != 0)
            throw EPatchError(notAsWritten);
        at += want;
    }
}

} // namespace

void StandardCopyAndClose(TExclusiveFile& input, const std::string& InputPath,
                          TExclusiveFile& output, const std::string& OutputPath,
                          const TStandardPlan& plan, const TStandardOptions& options,
                          const TPatchServices& services)
{
    CloseAfterCopy(input, output, OutputPath, [&] {
        CopyWhileChecking(input, InputPath, output, OutputPath, plan, options, services);
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back.
        if (output.IsRegularFile())
            CheckWritten(output, OutputPath, plan);
    });
}
