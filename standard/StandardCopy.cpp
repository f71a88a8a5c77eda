#include "standard/StandardCopy.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "files/ExclusiveFile.h"
#include "patch/PatchCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#include "standard/HeldFileSource.h"
#include "standard/StandardPdf.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

// The input's bytes go from file to file inside the system where it can, and through a block of
// memory otherwise (a stream, another file system, or a failure that Read or Write then tells).
void CopyAndAppend(TExclusiveFile& input, TExclusiveFile& output, const TStandardPlan& plan,
                   const TPatchServices& services)
{
    std::vector<char> block;
    bool inSystem = true;
    TPatchProgress progress{.done = 0, .total = plan.inputSize};
    while (progress.done < plan.inputSize) {
        StopIfInterrupted();
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(plan.inputSize - progress.done, BlockSize));
        TFileResult<std::size_t> got = std::size_t{0};
        if (inSystem)
            got = output.CopyFrom(input, want);
        if (!inSystem || !got) {
            inSystem = false;
            block.resize(BlockSize);
            got = input.Read(block.data(), want);
            if (!got)
                Fail(got.Failure());
            if (*got > 0) {
                if (TFileResult<void> written = output.Write(block.data(), *got); !written)
                    Fail(written.Failure());
            }
        }
        if (*got == 0) // a file that shrank under the run
            Fail({TFileStep::Read, input.Name(), ChangedDuringRun});
        progress.done += static_cast<std::int64_t>(*got);
        if (services.ProcessMessages)
            services.ProcessMessages();
        if (services.Progress)
            services.Progress(progress);
    }
    if (TFileResult<void> written = output.Write(plan.revision.data(), plan.revision.size());
        !written)
        Fail(written.Failure());
}

} // namespace

void StandardCopyAndClose(TExclusiveFile& input, const std::string& /*InputPath*/,
                          TExclusiveFile& output, const std::string& OutputPath,
                          const TStandardPlan& plan, const TStandardOptions& options,
                          const TPatchServices& services)
{
    CloseAfterCopy(input, output, [&] {
        CopyAndAppend(input, output, plan, services);
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back; the planned
        // bytes were read back before writing began.
        const auto written = plan.inputSize + static_cast<std::int64_t>(plan.revision.size());
        if (!output.IsStream() && output.Size().value_or(0) != 0) {
            CheckReadsBack(std::make_shared<THeldFileSource>(output, written, OutputPath),
                           OutputPath, options, plan.objects, "it was removed");
        }
    });
}
