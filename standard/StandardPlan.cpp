#include "standard/StandardPlan.h"

#include <memory>

#include "files/ExclusiveFile.h"
#include "standard/CatalogRevision.h"
#include "standard/HeldFileSource.h"
#include "standard/LastXref.h"
#include "standard/ObjectPlaces.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardPdf.h"

TStandardPlan PlanStandard(TExclusiveFile& input, const TStandardOptions& options)
{
    if (input.IsStream())
        throw EStandardRefusal(TRefusal::NeedsFile, input.Name(),
                               {{{N_("--standard reads its input out of order, so it needs a "
                                     "file, not %s")}}});
    TStandardPlan plan;
    const TFileResult<std::int64_t> size = input.Size();
    if (!size)
        Fail(size.Failure());
    plan.inputSize = *size;

    const TRefusalOutcome outcome{TRefusal::Damaged, {{{NothingWritten}}}};
    bool reconstructed = false; // a refusal on the way to RefuseDamage is told of it too
    try {
        WithLibraryFailures(input.Name(), outcome, [&] {
            std::unique_ptr<QPDF> pdf = OpenStandardPdf(
                std::make_shared<THeldFileSource>(input, *size), options.password, outcome);
            // What libqpdf warned of while it read the cross-reference and the trailer.
            const std::size_t opening = pdf->numWarnings();
            const std::int64_t header = HeaderOffset(input);
            TCatalogRevision catalog(*pdf, options, input, *size, header);
            std::vector<TWrittenObject> objects;
            try {
                objects = catalog.Objects(plan);
            } catch (...) {
                reconstructed = Reconstructed(pdf->getWarnings());
                throw;
            }
            const char* damaged = N_("%s is damaged (libqpdf had to repair it)");
            std::vector<std::string> others =
                RefuseDamage(*pdf, damaged, catalog.Vital(), outcome, opening);
            // What an update could change the reading of: misplaced objects, and a last one with
            // no end.
            if (!objects.empty()) {
                const TObjectPlaces& places = catalog.Places();
                if (places.misplaced)
                    RefuseMisplacedObject(pdf->getFilename(), *places.misplaced, outcome);
                if (places.last)
                    for (std::string& more : RefuseLastObjectReadOn(*pdf, input, *size, header,
                                                                    *places.last, damaged, outcome))
                        others.push_back(std::move(more));
            }
            if (!others.empty())
                plan.warnings.push_back({.kind = TWarning::EarlierWarnings,
                                         .value = others[0],
                                         .count = static_cast<std::int64_t>(others.size())});
            if (objects.empty())
                return;
            const TLastXref last = FindLastXref(*pdf, input, *size);
            // Offsets in the revision count from the header, as the file's own do.
            const TRevisionTrailer trailer = CarriedTrailer(*pdf, last, !others.empty());
            // What libqpdf keeps of a parse (a large catalog, and room for it) goes before the
            // revision is put together.
            pdf.reset();
            std::vector<TRevisionObject> revised;
            for (const TWrittenObject& object : objects)
                revised.push_back(object.Revised());
            objects.clear();
            try {
                plan.revision = WriteRevision(*size - last.header, last.endsWithLineBreak,
                                              std::move(revised), last.kind, trailer);
            } catch (const EPatchError& failure) {
                throw EStandardRefusal(
                    TRefusal::Unwritable, input.Name(),
                    {{{N_("%s: the update cannot be written"), ReasonText(failure.what())},
                      {NothingWritten}}});
            }
        });
    } catch (EStandardRefusal& refusal) {
        if (reconstructed)
            refusal.SetReconstructed();
        throw;
    }
    return plan;
}
