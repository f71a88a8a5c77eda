/*
 * Forwards calls of the TQpdfWork interface to the planning, checking and digest code linked into
 * the same binary; one object without state serves all callers.
 */
#include "standard/LinkedQpdfWork.h"

#include "standard/ObjectText.h"
#include "standard/PlanCheck.h"

namespace {

class TLinkedQpdfWork final : public TQpdfWork {
public:
    TStandardPlan Plan(TExclusiveFile& input, const TStandardOptions& options) const override
    {
        return PlanStandard(input, options);
    }
    void Check(TExclusiveFile& input, const TStandardOptions& options,
               const TStandardPlan& plan) const override
    {
        CheckPlan(input, options, plan);
    }
    void Check(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize) const override
    {
        CheckPlan(input, options, plan, output, revisionSize);
    }
    std::unique_ptr<TDigest> NewDigest() const override
    {
        return std::make_unique<TPiecewiseDigest>();
    }
};

} // namespace

const TQpdfWork& LinkedQpdfWork()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // C++ lets only one thread run the initialisation.
    static const TLinkedQpdfWork work;
    return work;
}
