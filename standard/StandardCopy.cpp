#include "standard/StandardCopy.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "files/ExclusiveFile.h"
#include "files/FailureReason.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#include "standard/HeldFileSource.h"
#include "standard/StandardPdf.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
void CopyAndAppend(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile& output,
                   const std::string& OutputPath, const TStandardPlan& plan,
                   const TPatchServices& services)
{
    auto cannotWrite = [&] {
        StopIfInterrupted(); // a write that waited was cut short
        return EPatchError(PatchText::CannotWrite, OutputPath, FailureReason());
    };
    std::vector<char> block;
    bool inSystem = true;
    TPatchProgress progress{.done = 0, .total = plan.inputSize};
    while (progress.done < plan.inputSize) {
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
    if (!output.Write(plan.revision.data(), plan.revision.size()))
        throw cannotWrite();
}

} // namespace

void StandardCopyAndClose(TExclusiveFile& input, const std::string& InputPath,
                          TExclusiveFile& output, const std::string& OutputPath,
                          const TStandardPlan& plan, const TStandardOptions& options,
                          const TPatchServices& services)
{
    CloseAfterCopy(input, output, OutputPath, [&] {
        CopyAndAppend(input, InputPath, output, OutputPath, plan, services);
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back; the planned
        // bytes were read back before writing began.
        const auto written = plan.inputSize + static_cast<std::int64_t>(plan.revision.size());
        if (!output.IsStream() && output.Size().value_or(0) != 0) {
            CheckReadsBack(std::make_shared<THeldFileSource>(output, written, OutputPath),
                           OutputPath, options, plan.objects, "it was removed");
        }
    });
}
