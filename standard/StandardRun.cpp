#include "standard/StandardRun.h"

#include "run/Abandonable.h"
#include "run/PatchError.h"
#include "standard/StandardCopy.h"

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
