/*
 * Wraps a copy so that the output is settled on the way out, whether the copy returns or throws.
 */
#include "run/CloseAfterCopy.h"

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"

void CloseAfterCopy(TExclusiveFile& input, TExclusiveFile& output,
                    const std::function<void()>& copy)
{
    try {
        copy();
    } catch (EPatchError& error) {
        // SetOutputEnd replaces what the error holds, so a fate the copy recorded is left alone.
        if (error.OutputFate() == TOutputFate::Untouched) // not dealt with by the copy already
            error.SetOutputEnd(output.Discard());
        throw;
    } catch (...) {
        output.Discard();
        throw;
    }
    (void)input.Close();
    if (TFileResult<void> closed = output.CloseOrDiscard(); !closed)
        throw EPatchError(closed.Failure());
}
