#include "cli/CliMode.h"

#include "cli/OpenFiles.h"
#include "patch/PatchCopy.h"

namespace {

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
                    .lines = {"warning: " + from +
                              " holds no inline viewer-preferences dictionary; " + to +
                              " is an unchanged copy"}};
        return {.out = {},
                .lines = {from + " -> " + to + ": " + std::to_string(insertions) + " insertion" +
                          (insertions == 1 ? "" : "s")}};
    }

    TFileReport Count(const std::string& input, const TPatchServices& services) override
    {
        TExclusiveFile in = OpenInput(input);
        const std::int64_t insertions = PatchCopy(in, nullptr, services);
        return {.out = ShownInput(input) + ": " + std::to_string(insertions) + "\n", .lines = {}};
    }

private:
    bool quiet_;
};

} // namespace

std::unique_ptr<TCliMode> MakeInsertionMode(const TCliOptions& options)
{
    return std::make_unique<TInsertionMode>(options.quiet);
}
