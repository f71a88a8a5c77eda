#pragma once

#include <string>

#include "run/PatchServices.h"

// The window's run of the insertion (CheckBox1 not ticked): PatchFile's run, whose notice also
// says when the input was already an output of the insertion and got it a second time (see
// standard/InsertionOriginal.h; in a build with the standard mode, which can tell). Failures as
// PatchFile raises them.
void InsertionFile(const std::string& InputPath, const std::string& OutputPath,
                   const TPatchServices& services);

// The line of the notice for such an input.
extern const char* const AlreadyMarkedText;
