#include "form/StandardFile.h"

#include "form/StandardText.h"
#include "patch/PatchError.h"

#ifdef VELMORIA_STANDARD

#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include "patch/RunFiles.h"
#include "standard/StandardCopy.h"

namespace {

// Runs `work` on a thread of its own, handling events here until it has finished; what it
// raises is raised here.
template <typename TResult>
TResult WhileHandlingEvents(const TPatchServices& services, std::function<TResult()> work)
{
    std::future<TResult> result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        services.ProcessMessages();
    return result.get();
}

// The mode's own refusals come in English for the command line; the file layer's failures are
// the window's texts already.
[[noreturn]] void RaiseForWindow(const EPatchError& failure, const std::string& InputPath)
{
    if (failure.Failure() != nullptr)
        throw;
    throw EPatchError(StandardRefusal(failure.what(), InputPath));
}

} // namespace

void StandardFile(const std::string& InputPath, const std::string& OutputPath,
                  const TPatchServices& services)
{
    std::optional<TRunFiles> files = OpenRunFiles(InputPath, OutputPath, services);
    if (!files)
        return;
    TExclusiveFile& input = files->input;
    TExclusiveFile& output = files->output;

    // The worker's copy has nobody to hand events to: this thread handles them meanwhile.
    const TPatchServices quiet{.ProcessMessages = [] {}, .ShowMessage = {}};
    const TStandardOptions options;
    TStandardPlan plan;
    try {
        plan = WhileHandlingEvents<TStandardPlan>(services, [&] {
            TStandardPlan planned;
            try {
                planned = PlanStandard(input, InputPath, options);
            } catch (...) {
                (void)output.Discard();
                throw;
            }
            StandardCopyAndClose(input, InputPath, output, OutputPath, planned, options, quiet);
            return planned;
        });
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const EPatchError& failure) {
        RaiseForWindow(failure, InputPath);
    }
    services.ShowMessage(StandardCompletion(plan.warnings, plan.revision.empty()));
}

#else

void StandardFile(const std::string&, const std::string&, const TPatchServices&)
{
    throw EPatchError(StandardUnavailable);
}

#endif
