#pragma once

#include <string>

#include "run/PatchServices.h"
#include "run/PatchText.h"

// One run: copies the input to the output with the direction patch applied, then shows the
// completion notice.
//
// - An input path that names no existing file (empty, missing, a folder) ends the run at once:
//   nothing is opened, created or shown.
// - Both files are held exclusively for the whole run; the output is created or emptied.
// - Failures are raised as EPatchError with one of the PatchText messages. After a failure both
//   files are closed, the input is unchanged, and an output that was begun is removed.
// - A request to stop the program (InterruptSignal) ends the run between blocks with
//   EPatchInterrupted, and the output is removed as after a failure.
// - ProcessMessages runs after every block of input (at most 1 MiB apart) and while a large
//   existing output is being emptied, and may start a nested run.
void PatchFile(const std::string& InputPath, const std::string& OutputPath,
               const TPatchServices& services);
