#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "patch/PatchServices.h"

class TExclusiveFile;

// The copy at the heart of a run, shared by PatchFile and velmoria-cli: reads `input` for its
// size (to its end when it is a stream), feeds every byte to a new TDirectionPatch, and writes
// the result to `output`, or nowhere when `output` is null (to count insertions).
//
// After every block, services.ProcessMessages and services.Progress run. A failure raises
// EPatchError, CannotRead naming InputPath or CannotWrite naming OutputPath; the caller decides
// what becomes of a begun output. Returns the number of insertions.
std::int64_t PatchCopy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile* output,
                       const std::string& OutputPath, const TPatchServices& services);

// Runs `copy`, then ends the run: on a failure the begun output is discarded (the failure goes
// on); otherwise the input is closed, then the output, and an error on closing the output is a
// write failure naming OutputPath.
void CloseAfterCopy(TExclusiveFile& input, TExclusiveFile& output, const std::string& OutputPath,
                    const std::function<void()>& copy);

// PatchCopy from `input` into `output`, then the end of a run: on a failure the begun output is
// discarded (the failure goes on); otherwise the input is closed, then the output, and an error
// on closing the output is a write failure. Returns the number of insertions.
std::int64_t PatchAndClose(TExclusiveFile& input, const std::string& InputPath,
                           TExclusiveFile& output, const std::string& OutputPath,
                           const TPatchServices& services);
