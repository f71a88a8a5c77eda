// A mode that only says why it is not available (see NewUnavailableMode).

#include <utility>

#include "cli/CliMode.h"
#include "cli/FailureLine.h"

namespace {

class TUnavailableMode : public TCliMode {
public:
    explicit TUnavailableMode(std::string line) : line_(std::move(line)) {}

    int Prepare() override
    {
        PrintLine(line_);
        // Run hands any nonzero status from Prepare straight back, so 2 becomes the exit status,
        // the same value as Usage in main.cpp.
        return 2;
    }
    TFileReport Patch(const std::string&, const std::string&, const TPatchServices&) override
    {
        // Not reached through Run, which stops at the failed Prepare before it makes a runner.
        return {};
    }
    TFileReport Count(const std::string&, const TPatchServices&) override { return {}; }

private:
    std::string line_;
};

} // namespace

std::unique_ptr<TCliMode> NewUnavailableMode(std::string line)
{
    return std::make_unique<TUnavailableMode>(std::move(line));
}
