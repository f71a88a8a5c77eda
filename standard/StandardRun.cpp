#include "standard/StandardRun.h"

#include "patch/InsertionMarks.h"
#include "run/Abandonable.h"
#include "run/PatchError.h"
#include "standard/InsertionOriginal.h"
#include "standard/StandardCopy.h"
#include "standard/StandardRefusal.h"

namespace {

// The run on `input` as it is.
TStandardPlan RunAsItIs(TExclusiveFile& input, const TStandardOutput& output,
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

// `run` on `input`, or, for an output of the insertion, on its original, copied aside into a
// temporary file, with plan.insertionUndone set. An output whose startxref the insertion shifted
// is told before libqpdf plans (which would reconstruct it, slowly, only to refuse it); another
// once libqpdf has refused it as reconstructed.
template <typename TRun>
TStandardPlan OnInputOrItsOriginal(TExclusiveFile& input, const TQpdfWork& work, TRun run)
{
    std::vector<std::int64_t> marks;
    if (std::optional<std::vector<std::int64_t>> shifted =
            ShiftedInsertionOutputMarks(input, work)) {
        marks = std::move(*shifted);
    } else {
        try {
            return run(input);
        } catch (const EStandardRefusal& refusal) {
            const TFileResult<std::int64_t> size = input.Size();
            if (!refusal.Reconstructed() || !size)
                throw;
            std::optional<std::vector<std::int64_t>> found =
                InsertionOutputMarks(input, *size, work);
            if (!found)
                throw;
            marks = std::move(*found);
        }
    }
    TTemporaryFile original;
    const TFileResult<std::int64_t> size = input.Size();
    if (!size)
        Fail(size.Failure());
    // At offsets, so that the run reads it from its start.
    std::int64_t at = 0;
    CopyWithoutMarks(input, *size, marks, [&](const char* data, std::size_t length) {
        if (TFileResult<void> written = original.File().WriteAt(at, data, length); !written)
            Fail(written.Failure());
        at += static_cast<std::int64_t>(length);
    });
    TStandardPlan plan;
    try {
        plan = run(original.File());
    } catch (const EStandardRefusal& refusal) {
        if (refusal.Failure()->path != original.File().Name())
            throw;
        // Told of the input, whose original it is.
        EStandardRefusal told(refusal.Kind(), input.Name(), refusal.Reason());
        told.SetOutputEnd(refusal.OutputEnd());
        throw told;
    }
    plan.insertionUndone = true;
    return plan;
}

} // namespace

TStandardPlan StandardRun(TExclusiveFile& input, const TStandardOutput& output,
                          const TStandardOptions& options, const TPatchServices& services,
                          const TQpdfWork& work)
{
    return OnInputOrItsOriginal(input, work, [&](TExclusiveFile& file) {
        return RunAsItIs(file, output, options, services, work);
    });
}

TStandardPlan StandardPlanOnly(TExclusiveFile& input, const TStandardOptions& options,
                               const TQpdfWork& work)
{
    return OnInputOrItsOriginal(input, work, [&](TExclusiveFile& file) {
        TStandardPlan plan = work.Plan(file, options);
        work.Check(file, options, plan);
        return plan;
    });
}
