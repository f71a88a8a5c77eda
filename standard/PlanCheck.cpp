#include "standard/PlanCheck.h"

#include <memory>

#include "patch/PatchError.h"
#include "standard/HeldFileSource.h"
#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"
#include "standard/StringCipher.h"

namespace {

// The outcome of a planned revision that does not read back as planned.
std::string NoValidRevision(const std::string& name)
{
    return "no valid revision could be made for " + name + " (a fault of this tool, not of the " +
           "file); " + NothingWritten;
}

} // namespace

void CheckPlan(TExclusiveFile& input, const std::string& InputPath, const TStandardOptions& options,
               const TStandardPlan& plan)
{
    if (plan.revision.empty())
        return;
    const std::string outcome = NoValidRevision(InputPath);
    WithLibraryFailures(outcome, [&] {
        const std::unique_ptr<QPDF> pdf = OpenStandardPdf(
            std::make_shared<THeldFileSource>(input, plan.inputSize, InputPath, plan.revision),
            InputPath, options.password, outcome);
        QPDFObjectHandle root = pdf->getTrailer().getKey("/Root");
        const bool rightToLeft =
            Entry(Entry(root, "/ViewerPreferences"), "/Direction").isNameAndEquals("/R2L");
        const bool laidOut = options.layout.empty() ||
                             Entry(root, "/PageLayout").isNameAndEquals("/" + options.layout);
        bool asPlanned = true;
        std::vector<QPDFObjGen> vital;
        for (const TPlannedObject& object : plan.objects) {
            QPDFObjectHandle read = pdf->getObject(object.number, object.generation);
            asPlanned = asPlanned && TextDigest(ObjectText(read, TStringCipher())) == object.digest;
            vital.push_back(read.getObjGen());
        }
        RefuseDamage(*pdf, "the planned revision reads back with warnings", vital, outcome);
        if (!rightToLeft || !laidOut || !asPlanned)
            throw EPatchError("the planned revision does not read back as planned; " + outcome);
    });
}
