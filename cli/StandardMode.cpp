// --standard: /Direction /R2L by an appended revision (standard/), libqpdf's part done by a
// TQpdfWork.

#include <cstdio>
#include <exception>
#include <optional>

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"
#include "cli/OpenFiles.h"
#include "cli/PasswordOption.h"
#include "standard/QpdfWork.h"
#include "standard/StandardCopy.h"
#include "standard/StandardPlan.h"
#include "standard/StandardRun.h"

namespace {

// A warning in the user's language, with %s where the file's name goes.
std::string WarningText(const TStandardWarning& warning)
{
    switch (warning.kind) {
    case TWarning::Signed:
        return Translate(SignedText);
    case TWarning::Linearized:
        return Translate(LinearizedText);
    case TWarning::DirectionReplaced:
        return WithValue({Translate(DirectionReplaced.text)}, warning.value);
    case TWarning::EarlierWarnings:
        break;
    }
    return WithCount(TranslatePlural(EarlierWarnings.one, EarlierWarnings.many, warning.count),
                     warning.count) +
           Translate("; ") + Translate(FirstOfThem) + ": " + warning.value;
}

class TStandardMode : public TCliMode {
public:
    TStandardMode(const TCliOptions& options, const TQpdfWork& work)
        : work_(work), options_{.layout = options.layout, .password = std::nullopt},
          passwordFile_(options.passwordFile), quiet_(options.quiet)
    {
    }

    // The password of --password-file, read once for every file.
    int Prepare() override { return ReadPasswordOption(passwordFile_, options_.password) ? 0 : 1; }

    // StandardRun decides when the output is touched: an existing one only once the plan is
    // made and read back.
    TFileReport Patch(const std::string& input, const std::string& output,
                      const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        const TStandardPlan plan =
            StandardRun(in,
                        {.CreateNew = [&] { return CreateNewOutput(output); },
                         .Create = [&] { return CreateOutput(output, in); }},
                        options_, services, work_);
        TFileReport report = Warnings(input, plan);
        const std::string from = ShownInput(input), to = ShownOutput(output);
        // Told even with -q: the output does not begin with the input's bytes.
        if (plan.insertionUndone)
            report.lines.push_back(
                Fill(Translate("%s is an output of the insertion: %s holds its original, without "
                               "the inserted /PageDirection/R2L, and the revision after it"),
                     {from, to}));
        if (quiet_)
            return report;
        report.lines.push_back(
            plan.objects.empty()
                ? Fill(Translate("%s already says all that was asked; %s is an identical copy"),
                       {from, to})
                : Fill(Translate("%s -> %s: appended a revision: %s"), {from, to, plan.changes}));
        return report;
    }

    TFileReport Count(const std::string& input, const TPatchServices&) override
    {
        TExclusiveFile in = OpenInput(input);
        const TStandardPlan plan = StandardPlanOnly(in, options_, work_);
        TFileReport report = Warnings(input, plan);
        if (plan.insertionUndone)
            report.lines.push_back(
                Fill(Translate("%s is an output of the insertion: the revision would follow its "
                               "original, without the inserted /PageDirection/R2L"),
                     {ShownInput(input)}));
        report.out =
            (plan.revision.empty()
                 ? Fill(Translate("%s: nothing to append, it already says all that was asked"),
                        {ShownInput(input)})
                 : Fill(Translate("%s: would append %s"), {ShownInput(input), plan.changes})) +
            "\n";
        return report;
    }

private:
    // The warnings are told even with -q: they are about the output's worth.
    static TFileReport Warnings(const std::string& input, const TStandardPlan& plan)
    {
        TFileReport report;
        const std::string shown = ShownInput(input);
        for (const TStandardWarning& warning : plan.warnings) {
            report.lines.push_back(Fill(Translate("warning: %s: %s"),
                                        {shown, ReasonWithName(WarningText(warning), shown)}));
        }
        return report;
    }

    // Borrowed, not owned: the work given to NewStandardMode must outlive the mode.
    const TQpdfWork& work_;
    TStandardOptions options_;
    std::string passwordFile_;
    bool quiet_;
};

} // namespace

std::unique_ptr<TCliMode> NewStandardMode(const TCliOptions& options, const TQpdfWork& work)
{
    return std::make_unique<TStandardMode>(options, work);
}
