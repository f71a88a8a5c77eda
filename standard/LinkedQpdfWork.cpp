/*
 * Puts the standard mode's free functions behind the TQpdfWork interface, so that a caller can
 * plan, check, digest and inspect files knowing only that interface. Apart from NewDigest, which
 * makes a fresh digest object for its caller to own, the overrides pass their arguments straight
 * on and return what comes back. The class keeps no data, so one const object serves every caller
 * of LinkedQpdfWork.
 */
#include "standard/LinkedQpdfWork.h"

#include "standard/AppendedRevision.h"
#include "standard/ObjectText.h"
#include "standard/PlanCheck.h"
#include "standard/UnmarkedSource.h"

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
    bool OpensWithoutReconstruction(TExclusiveFile& file, std::int64_t size,
                                    const std::vector<std::int64_t>& places) const override
    {
        // The leading :: picks the free function; without it the name would find this method,
        // which would call itself without end.
        return ::OpensWithoutReconstruction(file, size, places);
    }
    std::optional<std::int64_t>
    AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                          const std::optional<std::string>& password) const override
    {
        return ::AppendedRevisionStart(input, size, password);
    }
    TFileSays Says(TExclusiveFile& input, std::int64_t size,
                   const std::vector<std::int64_t>& places,
                   const std::optional<std::string>& password) const override
    {
        return ReadFileSays(input, size, places, password);
    }
};

} // namespace

const TQpdfWork& LinkedQpdfWork()
{
    // Built at the first call and kept until static objects are torn down, so callers may hold on
    // to the returned reference.
    static const TLinkedQpdfWork work;
    return work;
}
