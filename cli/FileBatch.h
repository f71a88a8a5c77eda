#pragma once

#include "cli/FileRunner.h"
#include "cli/Options.h"

// The files of a batch (-o FOLDER) or of a count, run by `runner`: one after the other, or up to
// options.jobs at once, each on a thread of its own (0: as many as there are processors). Either
// way each file's lines are told in the operands' order, a file that fails does not stop the
// rest, and a request to stop starts no more files. Returns the exit status: 0 when every file
// was done, else 1.
int RunBatch(const TCliOptions& options, TFileRunner& runner);
int RunCount(const TCliOptions& options, TFileRunner& runner);
