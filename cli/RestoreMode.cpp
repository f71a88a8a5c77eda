// --restore: the original of an output of this tool (standard/Restore.h).

#include <exception>
#include <optional>

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "cli/PasswordOption.h"
#include "run/PatchError.h"
#include "standard/Restore.h"
#include "standard/StandardOptions.h"

namespace {

class TRestoreMode : public TCliMode {
public:
    TRestoreMode(const TCliOptions& options, const TQpdfWork& work)
        : work_(work), passwordFile_(options.passwordFile), quiet_(options.quiet)
    {
    }

    // The password of --password-file, read once for every file.
    int Prepare() override { return ReadPasswordOption(passwordFile_, password_) ? 0 : 1; }

    // The output is touched only once the file is known to be one of this tool's outputs.
    TFileReport Patch(const std::string& input, const std::string& output,
                      const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        const TRestorePlan plan = PlanRestore(in, password_, work_);
        StopIfInterrupted();
        TExclusiveFile out = CreateOutput(output, in);
        RestoreAndClose(in, out, plan, services, work_);
        if (quiet_)
            return {};
        const std::initializer_list<std::string> names = {ShownInput(input), ShownOutput(output)};
        return {.out = {},
                .lines = {plan.kind == TRestorePlan::TKind::AppendedRevision
                              ? Fill(Translate("%s -> %s: restored the bytes before the revision "
                                               "that --standard appended"),
                                     names)
                              : Fill(Translate("%s -> %s: restored the original, without the "
                                               "inserted /PageDirection/R2L"),
                                     names)}};
    }

    TFileReport Count(const std::string&, const TPatchServices&) override { return {}; }

private:
    const TQpdfWork& work_;
    std::string passwordFile_;
    std::optional<std::string> password_;
    bool quiet_;
};

} // namespace

std::unique_ptr<TCliMode> MakeRestoreMode(const TCliOptions& options)
{
    const TQpdfWork* work = StandardWork();
    if (work == nullptr)
        return NewUnavailableMode(
            Translate("--restore is not available in this build: it needs libqpdf"));
    return std::make_unique<TRestoreMode>(options, *work);
}
