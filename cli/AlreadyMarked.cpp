// Whether an input of the insertion mode is already an output of it, told with libqpdf's part of
// the standard mode, in the builds that have it.

#include "cli/CliMode.h"
#include "run/PatchError.h"
#include "standard/InsertionOriginal.h"

bool AlreadyMarked(TExclusiveFile& in)
{
    const TQpdfWork* work = StandardWork();
    if (in.IsStream() || work == nullptr)
        return false;
    try {
        return IsInsertionOutput(in, *work);
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const EPatchError& failure) {
        if (failure.Failure() != nullptr)
            throw;    // the file's own, told as the run's
        return false; // libqpdf could not be loaded: the look is left out
    }
}
