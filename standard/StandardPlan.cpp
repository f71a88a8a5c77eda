#include "standard/StandardPlan.h"

#include <memory>

#include "files/ExclusiveFile.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#include "standard/CatalogRevision.h"
#include "standard/HeldFileSource.h"
#include "standard/LastXref.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardPdf.h"

TStandardPlan PlanStandard(TExclusiveFile& input, const std::string& InputPath,
                           const TStandardOptions& options)
{
    if (input.IsStream())
        throw EPatchError("--standard reads its input out of order, so it needs a file, not " +
                          InputPath);
    TStandardPlan plan;
    const auto size = input.Size();
    if (!size)
        throw EPatchError(PatchText::WithPath(PatchText::CannotRead, InputPath));
    plan.inputSize = *size;

    WithLibraryFailures(NothingWritten, [&] {
        const std::unique_ptr<QPDF> pdf =
            OpenStandardPdf(std::make_shared<THeldFileSource>(input, *size, InputPath), InputPath,
                            options.password, NothingWritten);
        TCatalogRevision catalog(*pdf, InputPath, options);
        std::vector<TRevisionObject> objects = catalog.Objects(plan);
        const std::vector<std::string> others =
            RefuseDamage(*pdf, InputPath + " is damaged (libqpdf had to repair it)",
                         catalog.Vital(), NothingWritten);
        if (!others.empty())
            plan.warnings.push_back("it already had " + std::to_string(others.size()) + " warning" +
                                    (others.size() == 1 ? "" : "s") +
                                    " from libqpdf, left as they were; the first: " + others[0]);
        if (objects.empty())
            return;
        const TLastXref last = FindLastXref(*pdf, input, InputPath, *size);
        // Offsets in the revision count from the header, as the file's own do.
        const TRevisionTrailer trailer = CarriedTrailer(pdf->getTrailer(), last, InputPath);
        try {
            plan.revision = WriteRevision(*size - last.header, last.endsWithLineBreak,
                                          std::move(objects), last.kind, trailer);
        } catch (const EPatchError& failure) {
            throw EPatchError(InputPath + ": the update cannot be written: " + failure.what() +
                              "; " + NothingWritten);
        }
    });
    return plan;
}
