/*
 * Gives back the file that an output was made from, in two stages. PlanRestore only examines the
 * input and settles which kind of output it is, how long the original was and which marks to leave
 * out, or refuses. RestoreAndClose then follows that plan: it copies either the head of the input
 * or everything but the marks, and reopens a regular output to check it before the copy counts as
 * done.
 */
#include "standard/Restore.h"

#include <algorithm>

#include "files/ExclusiveFile.h"
#include "files/Translatable.h"
#include "patch/InsertionMarks.h"
#include "run/CloseAfterCopy.h"
#include "run/PatchError.h"
#include "standard/InsertionOriginal.h"
#include "standard/StandardRefusal.h"

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
constexpr std::size_t InSystemStep = 8 * 1024 * 1024;

// Never returns, which is why PlanRestore can end in a call to it without a return value.
[[noreturn]] void Refuse(const std::string& name, TRefusalReason reason)
{
    throw EPatchError(name, std::move(reason));
}

// The first `size` bytes of `input`, from its start, inside the system where it can.
void CopyHead(TExclusiveFile& input, TExclusiveFile& output, std::int64_t size,
              const TPatchServices& services)
{
    std::vector<char> block;
    // Cleared at the first failed CopyFrom and not set again: the same round goes on with Read and
    // Write, from the bytes already done. A head of 20 MiB takes steps of 8, 8 and 4 MiB inside
    // the system, or blocks of at most 256 KiB otherwise.
    bool inSystem = true;
    for (std::int64_t done = 0; done < size;) {
        StopIfInterrupted();
        const std::int64_t left = size - done;
        std::size_t moved = 0;
        if (inSystem) {
            const TFileResult<std::size_t> copied =
                output.CopyFrom(input, static_cast<std::size_t>(std::min<std::int64_t>(
                                           static_cast<std::int64_t>(InSystemStep), left)));
            if (copied)
                moved = *copied;
            else
                inSystem = false;
        }
        if (!inSystem) {
            block.resize(BlockSize);
            const TFileResult<std::size_t> got =
                input.Read(block.data(), static_cast<std::size_t>(std::min<std::int64_t>(
                                             static_cast<std::int64_t>(block.size()), left)));
            if (!got)
                Fail(got.Failure());
            if (TFileResult<void> written = output.Write(block.data(), *got); !written)
                Fail(written.Failure());
            moved = *got;
        }
        // The input ended before `size` bytes, though the plan found them there; without this the
        // loop would never end.
        if (moved == 0)
            FailChanged(input.Name());
        done += static_cast<std::int64_t>(moved);
        if (services.Progress)
            services.Progress({.done = done, .total = size});
    }
}

} // namespace

TRestorePlan PlanRestore(TExclusiveFile& input, const std::optional<std::string>& password,
                         const TQpdfWork& work)
{
    if (input.IsStream())
        Refuse(input.Name(),
               {{{N_("--restore reads its input out of order, so it needs a file, not %s")}}});
    const TFileResult<std::int64_t> size = input.Size();
    if (!size)
        Fail(size.Failure());
    TRestorePlan plan;
    if (const std::optional<std::int64_t> start =
            work.AppendedRevisionStart(input, *size, password)) {
        // The kind stays at its default, AppendedRevision, so the start of the revision is all
        // this plan needs.
        plan.size = *start;
        return plan;
    }
    // Marks are looked for only when libqpdf cannot open the file as it stands; one that opens and
    // has no appended revision goes on to the refusals.
    if (!work.OpensWithoutReconstruction(input, *size, {})) {
        if (std::optional<std::vector<std::int64_t>> marks =
                InsertionOutputMarks(input, *size, work)) {
            plan.kind = TRestorePlan::TKind::InsertionOutput;
            plan.marks = std::move(*marks);
            // Counts from plan.marks, since `marks` has been moved from. At 18 bytes a mark, 1,036
            // bytes with two marks give 1,000.
            plan.size = SizeWithoutMarks(*size, plan.marks);
            return plan;
        }
    }
    // Both outcomes refuse; this only picks the message, so that a missing password is not
    // reported as nothing to restore.
    if (work.Says(input, *size, {}, password).problem == TReadProblem::NeedsPassword)
        Refuse(input.Name(), {{{N_("%s needs a password: give it with --password-file FILE")},
                               {NothingWritten}}});
    Refuse(input.Name(), {{{N_("%s is neither an output of the insertion nor a file whose last "
                               "revision --standard appended, so there is nothing to restore")},
                           {NothingWritten}}});
}

void RestoreAndClose(TExclusiveFile& input, TExclusiveFile& output, const TRestorePlan& plan,
                     const TPatchServices& services, const TQpdfWork& work)
{
    CloseAfterCopy(input, output, [&] {
        if (plan.kind == TRestorePlan::TKind::AppendedRevision) {
            CopyHead(input, output, plan.size, services);
        } else {
            const TFileResult<std::int64_t> size = input.Size();
            if (!size)
                Fail(size.Failure());
            // Takes the size of the whole input, marks included, not plan.size, which is the
            // length of the result.
            CopyWithoutMarks(input, *size, plan.marks, [&](const char* data, std::size_t length) {
                if (TFileResult<void> written = output.Write(data, length); !written)
                    Fail(written.Failure());
            });
        }
        // A stream, or a device that keeps nothing (/dev/null), cannot be read back.
        if (!output.IsRegularFile())
            return;
        const TFileResult<std::int64_t> written = output.Size();
        if (!written)
            Fail(written.Failure());
        // The size is compared first, so libqpdf is asked only about an output of the planned
        // length. Throwing inside the lambda lets CloseAfterCopy treat it as a failed copy.
        if (*written != plan.size || !work.OpensWithoutReconstruction(output, plan.size, {}))
            throw EStandardRefusal(TRefusal::NotAsWritten, output.Name(),
                                   {{{N_("%s does not hold what was written; it was removed")}}});
    });
}
