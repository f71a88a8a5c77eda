#pragma once

#include <cstdint>

#include "run/PatchServices.h"

class TExclusiveFile;
class TPreferencesSearch;

// The copy at the heart of a run, shared by PatchFile and velmoria-cli: reads `input` for its
// size (to its end when it is a stream), feeds every byte to a new TDirectionPatch, and writes
// the result to `output`, or nowhere when `output` is null (to count insertions; CountInsertions
// counts a large file faster).
//
// After every block, services.ProcessMessages and services.Progress run. A failure raises
// EPatchError with the failing file's failure; an input that turns out longer or shorter than its
// measured size is a read failure. A request to stop the program (InterruptSignal) ends the copy
// between blocks with EPatchInterrupted. The caller decides what becomes of a begun output.
// Returns the number of insertions. Until the first insertion is found, every block read is
// also fed to `look`, when one is given, for telling what a file without any holds instead.
std::int64_t PatchCopy(TExclusiveFile& input, TExclusiveFile* output,
                       const TPatchServices& services, TPreferencesSearch* look = nullptr);

// PatchCopy from `input` into `output`, then the end of a run as CloseAfterCopy does it. Returns
// the number of insertions.
std::int64_t PatchAndClose(TExclusiveFile& input, TExclusiveFile& output,
                           const TPatchServices& services, TPreferencesSearch* look = nullptr);
