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

// The check of the planned revision, on a thread of its own while the copy runs: it reads the
// input only at offsets, so the copy's position is left alone. Its failure is raised by Join.
class TPlanCheck {
public:
    TPlanCheck(TExclusiveFile& input, const std::string& InputPath, const TStandardOptions& options,
               const TStandardPlan& plan)
        : thread_([&, this] {
              try {
                  CheckPlan(input, InputPath, options, plan);
              } catch (...) {
                  failure_ = std::current_exception();
                  failed_ = true;
              }
          })
    {
    }
    ~TPlanCheck()
    {
        if (thread_.joinable())
            thread_.join();
    }
    TPlanCheck(const TPlanCheck&) = delete;
    TPlanCheck& operator=(const TPlanCheck&) = delete;

    // True once the check has failed: the copy need not go on.
    bool Failed() const { return failed_; }

    void Join()
    {
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
    std::atomic<bool> failed_ = false;
    std::thread thread_;
};

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
// Stops early when `check` has failed.
void CopyAndAppend(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile& output,
                   const std::string& OutputPath, const TStandardPlan& plan,
                   const TPatchServices& services, TPlanCheck& check)
{
    auto cannotWrite = [&] {
        StopIfInterrupted(); // a write that waited was cut short
        return EPatchError(PatchText::CannotWrite, OutputPath, FailureReason());
    };
    std::vector<char> block;
    bool inSystem = true;
    TPatchProgress progress{.done = 0, .total = plan.inputSize};
    while (progress.done < plan.inputSize && !check.Failed()) {
        StopIfInterrupted();
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(plan.inputSize - progress.done, BlockSize));
        std::optional<std::size_t> got = inSystem ? output.CopyFrom(input, want) : std::nullopt;
        if (!got) {
            inSystem = false;
            block.resize(BlockSize);
            got = input.Read(block.data(), want);
            if (got && *got > 0 && !output.Write(block.data(), *got))
                throw cannotWrite();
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
    check.Join();
    if (!output.Write(plan.revision.data(), plan.revision.size()))
        throw cannotWrite();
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
        {
            TPlanCheck check(input, InputPath, options, plan);
            CopyAndAppend(input, InputPath, output, OutputPath, plan, services, check);
        }
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back.
        if (output.IsRegularFile())
            CheckWritten(output, OutputPath, plan);
    });
}
