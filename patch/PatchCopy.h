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
// EPatchError, CannotRead naming InputPath or CannotWrite naming OutputPath; the caller decides
// what becomes of a begun output. Returns the number of insertions.
std::int64_t PatchCopy(TExclusiveFile& input, const std::string& InputPath, TExclusiveFile* output,
                       const std::string& OutputPath, const TPatchServices& services);
