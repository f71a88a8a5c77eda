#pragma once

#include <cstdint>
#include <string>

#include "patch/PatchServices.h"

class TExclusiveFile;

// The copy at the heart of a run, shared by PatchFile and velmoria-cli: reads `input` for its
// size (to its end when it is a stream), feeds every byte to a new TDirectionPatch, and writes
// the result to `output`, or nowhere when `output` is null (to count insertions).
//
// After every block, services.ProcessMessages and services.Progress run. A failure raises
// EPatchError, CannotRead naming InputPath or CannotWrite naming OutputPath; an input that turns
// out longer or shorter than its measured size is a read failure. A request to stop the program
// (InterruptSignal) ends the copy between blocks with EPatchInterrupted. The caller decides what
// becomes of a begun output. Returns the number of insertions.
std::int64_t PatchCopy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile* output,
                       const std::string& OutputPath, const TPatchServices& services);

// PatchCopy from `input` into `output`, then the end of a run: on a failure or an interruption the
// begun output is discarded (the exception goes on); otherwise the input is closed, then the
// output, and an error on closing the output is a write failure, which discards it too. Returns
// the number of insertions.
std::int64_t PatchAndClose(TExclusiveFile& input, const std::string& InputPath,
                           TExclusiveFile& output, const std::string& OutputPath,
                           const TPatchServices& services);
