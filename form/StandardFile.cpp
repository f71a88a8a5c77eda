#include "form/StandardFile.h"

#include "form/StandardText.h"
#include "run/PatchError.h"

#ifdef VELMORIA_STANDARD

#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include "files/NameLookup.h"
#include "standard/LinkedQpdfWork.h"
#include "standard/StandardRun.h"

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
                  const TPatchServices& services, const TAskPassword& askPassword)
{
    if (!NamesExistingFile(InputPath))
        return;
    TFileResult<TExclusiveFile> opened = TExclusiveFile::OpenForReading(InputPath);
    if (!opened)
        throw EPatchError(opened.Failure());
    TExclusiveFile& input = *opened;

    // The worker's copy has nobody to hand events to: this thread handles them meanwhile.
    const TPatchServices quiet{.ProcessMessages = [] {}, .ShowMessage = {}};
    const TStandardOutput output{
        .CreateNew = [&]() -> std::optional<TExclusiveFile> {
            TFileResult<TExclusiveFile> made = TExclusiveFile::CreateNew(OutputPath);
            if (!made)
                return std::nullopt;
            return std::move(*made);
        },
        .Create =
            [&] {
                TFileResult<TExclusiveFile> made =
                    TExclusiveFile::CreateForWriting(OutputPath, {}, &input);
                if (!made)
                    throw EPatchError(made.Failure());
                return std::move(*made);
            },
    };
    TStandardOptions options;
    // The run's own copy of the password, wiped on every way out.
    struct TWipedOnExit {
        TStandardOptions& options;
        ~TWipedOnExit()
        {
            if (options.password)
                WipeText(*options.password);
        }
    } wiped{options};
    TStandardPlan plan;
    for (;;) {
        try {
            plan = WhileHandlingEvents<TStandardPlan>(services, [&] {
                return StandardRun(input, output, options, quiet, LinkedQpdfWork());
            });
            break;
        } catch (const EStandardRefusal& refusal) {
            if (refusal.Kind() == TRefusal::NeedsPassword && askPassword) {
                const bool wrong = options.password.has_value();
                if (options.password)
                    WipeText(*options.password);
                std::optional<TPassword> answer = askPassword(InputPath, wrong);
                if (!answer)
                    return; // cancelled: nothing written, nothing to tell
                options.password = answer->Text();
                continue;
            }
            // The command line's words are English; the window says why in its own, of the file
            // the refusal is about (the output for one that did not read back as written).
            EPatchError told(StandardRefusal(refusal.Kind(), refusal.Failure()->path));
            told.SetOutputEnd(refusal.OutputEnd());
            throw told;
        }
    }
    services.ShowMessage(
        StandardCompletion(plan.warnings, plan.objects.empty(), plan.insertionUndone));
}

#else

void StandardFile(const std::string&, const std::string&, const TPatchServices&,
                  const TAskPassword&)
{
    throw EPatchError(StandardUnavailable);
}

#endif
