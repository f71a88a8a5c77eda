#include "form/StandardFile.h"

#include "form/StandardText.h"
#include "patch/PatchError.h"

#ifdef VELMORIA_STANDARD

#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include "patch/RunFiles.h"
#include "standard/LinkedQpdfWork.h"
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
        // The output was created or emptied before the plan, so a long input is planned while it
        // is copied.
        plan = WhileHandlingEvents<TStandardPlan>(services, [&] {
            return StandardPlanCopyAndClose(input, output, options, quiet, LinkedQpdfWork());
        });
    } catch (const EStandardRefusal& refusal) {
        // The command line's words are English; the window says why in its own, of the input.
        EPatchError told(StandardRefusal(refusal.Kind(), InputPath));
        told.SetOutputFate(refusal.OutputFate());
        throw told;
    }
    services.ShowMessage(StandardCompletion(plan.warnings, InputPath, plan.objects.empty()));
}

#else

void StandardFile(const std::string&, const std::string&, const TPatchServices&)
{
    throw EPatchError(StandardUnavailable);
}

#endif
