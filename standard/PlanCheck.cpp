#include "standard/PlanCheck.h"

#include <memory>

#include "files/ExclusiveFile.h"
#include "standard/HeldFileSource.h"
#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"

namespace {

void CheckReadBack(TExclusiveFile& input, const TStandardOptions& options,
                   const TStandardPlan& plan, const std::shared_ptr<THeldFileSource>& readBack)
{
    if (plan.objects.empty())
        return;
    const TRefusalOutcome outcome{TRefusal::NoValidRevision,
                                  {{{N_("no valid revision could be made for %s (a fault of "
                                        "this tool, not of the file)")},
                                    {NothingWritten}}}};
    WithLibraryFailures(input.Name(), outcome, [&] {
        const std::unique_ptr<QPDF> pdf = OpenStandardPdf(readBack, options.password, outcome);
        QPDFObjectHandle root = pdf->getTrailer().getKey("/Root");
        const bool rightToLeft =
            Entry(Entry(root, "/ViewerPreferences"), "/Direction").isNameAndEquals("/R2L");
        const bool laidOut = options.layout.empty() ||
                             Entry(root, "/PageLayout").isNameAndEquals("/" + options.layout);
        bool asPlanned = true;
        std::vector<QPDFObjGen> vital;
        for (const TPlannedObject& object : plan.objects) {
            QPDFObjectHandle read = pdf->getObject(object.number, object.generation);
            asPlanned = asPlanned && TextDigest(ObjectText(read)) == object.digest;
            vital.push_back(read.getObjGen());
        }
        RefuseDamage(*pdf, N_("the planned revision reads back with warnings"), vital, outcome);
        if (!rightToLeft || !laidOut || !asPlanned)
            throw EStandardRefusal(
                outcome.kind, input.Name(),
                TRefusalReason{{{N_("the planned revision does not read back as planned")}}}.With(
                    outcome.text));
    });
}

} // namespace

void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan)
{
    CheckReadBack(input, options, plan,
                  std::make_shared<THeldFileSource>(input, plan.inputSize, plan.revision));
}

void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize)
{
    CheckReadBack(input, options, plan,
                  std::make_shared<THeldFileSource>(input, plan.inputSize, output, revisionSize));
}
