#include "standard/StandardRun.h"

#include "run/PatchError.h"
#include "standard/StandardCopy.h"

namespace {

// Tells the front end, for as long as it lives, that a stop needs no cleaning up.
class TAbandonable {
public:
    explicit TAbandonable(const TPatchServices& services) : services_(services)
    {
        if (services_.WhileAbandonable)
            services_.WhileAbandonable(true);
    }
    ~TAbandonable()
    {
        if (services_.WhileAbandonable)
            services_.WhileAbandonable(false);
    }
    TAbandonable(const TAbandonable&) = delete;
    TAbandonable& operator=(const TAbandonable&) = delete;

private:
    const TPatchServices& services_;
};

} // namespace

TStandardPlan StandardRun(TExclusiveFile& input, const TStandardOutput& output,
                          const TStandardOptions& options, const TPatchServices& services,
                          const TQpdfWork& work)
{
    if (WorthPlanningBeside(input)) {
        if (std::optional<TExclusiveFile> made = output.CreateNew())
            return StandardPlanCopyAndClose(input, *made, options, services, work);
    }
    TStandardPlan plan;
    {
        const TAbandonable abandonable(services);
        plan = work.Plan(input, options);
        work.Check(input, options, plan);
    }
    StopIfInterrupted(); // a request that came while libqpdf was busy
    TExclusiveFile out = output.Create();
    StandardCopyAndClose(input, out, plan, services, work);
    return plan;
}
