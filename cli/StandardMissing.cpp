// --standard in a build made without libqpdf: the mode says that it is missing.

#include "cli/CliMode.h"
#include "cli/FailureLine.h"
#include "cli/Messages.h"

namespace {

class TStandardMissing : public TCliMode {
public:
    int Prepare() override
    {
        PrintLine(Translate("--standard is not available in this build: it needs libqpdf, which "
                            "this build was made without"));
        return 2;
    }
    TFileReport Patch(const std::string&, const std::string&, const TPatchServices&) override
    {
        return {};
    }
    TFileReport Count(const std::string&, const TPatchServices&) override { return {}; }
};

} // namespace

void HandOverEarly(char**) {}

std::unique_ptr<TCliMode> MakeStandardMode(const TCliOptions&, char**)
{
    return std::make_unique<TStandardMissing>();
}
