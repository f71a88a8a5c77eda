#include "cli/CliMode.h"

#include "cli/OpenFiles.h"
#include "cli/PreferencesLook.h"
#include "patch/PatchCopy.h"

namespace {

constexpr const char* StandardHint = "--standard sets /Direction /R2L in any PDF";

// Why a file got no insertion, from a second look at its bytes: what it holds instead.
std::string NothingToInsert(const std::string& input)
{
    const TPreferencesLook look = input == "-" ? TPreferencesLook{} : LookForPreferences(input);
    switch (look.seen) {
    case TPreferencesSeen::AfterSpace:
        return "holds \"" + look.text +
               "\", a dictionary opened after a space, which the insertion does not match";
    case TPreferencesSeen::Reference:
        return "holds \"" + look.text +
               "\", an indirect reference, which the insertion does not follow";
    case TPreferencesSeen::Nothing:
        return "holds no inline viewer-preferences dictionary, nor /ViewerPreferences in any "
               "other form in plain text";
    case TPreferencesSeen::Unknown:
        break;
    }
    return "holds no inline viewer-preferences dictionary";
}

class TInsertionMode : public TCliMode {
public:
    explicit TInsertionMode(bool quiet) : quiet_(quiet) {}

    TFileReport Patch(const std::string& input, const std::string& output,
                      const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        TExclusiveFile out = CreateOutput(output, in);
        const std::int64_t insertions = PatchAndClose(in, out, services);
        if (quiet_)
            return {};
        const std::string from = ShownInput(input), to = ShownOutput(output);
        if (insertions == 0)
            return {.out = {},
                    .lines = {"warning: " + from + " " + NothingToInsert(input) + "; " + to +
                              " is an unchanged copy (" + StandardHint + ")"}};
        return {.out = {},
                .lines = {from + " -> " + to + ": " + std::to_string(insertions) + " insertion" +
                          (insertions == 1 ? "" : "s")}};
    }

    TFileReport Count(const std::string& input, const TPatchServices& services) override
    {
        std::int64_t insertions = 0;
        { // closed before the file is looked at again
            TExclusiveFile in = OpenInput(input);
            insertions = PatchCopy(in, nullptr, services);
        }
        TFileReport report{.out = ShownInput(input) + ": " + std::to_string(insertions) + "\n",
                           .lines = {}};
        if (insertions == 0 && !quiet_)
            report.lines.push_back("warning: " + ShownInput(input) + " " + NothingToInsert(input) +
                                   " (" + StandardHint + ")");
        return report;
    }

private:
    bool quiet_;
};

} // namespace

std::unique_ptr<TCliMode> MakeInsertionMode(const TCliOptions& options)
{
    return std::make_unique<TInsertionMode>(options.quiet);
}
