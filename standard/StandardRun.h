#pragma once

#include <functional>
#include <optional>

#include "files/ExclusiveFile.h"
#include "run/PatchServices.h"
#include "standard/QpdfWork.h"

// How the standard run gets its output, once it has decided to touch it.
struct TStandardOutput {
    // The output as a file made new, or nothing when the name is taken or names a stream.
    std::function<std::optional<TExclusiveFile>()> CreateNew;
    // The output created, or emptied when it exists; raises EPatchError.
    std::function<TExclusiveFile()> Create;
};

// The standard mode's one run on an open input, for velmoria-cli and both windows alike. An
// existing output is touched only once the plan is made and read back in memory: a refusal, a
// failure or a request to stop before then leaves it byte for byte as it was (the failure's
// output is TOutputFate::Untouched). Only a long input whose output name is free is planned while
// it is copied into a new file, which a refusal then removes. Returns the plan, its revision let
// go (plan.changes tells what was appended). Raises EPatchError, EStandardRefusal and
// EPatchInterrupted.
//
// While libqpdf plans and reads the plan back, nothing needs cleaning up: services.WhileAbandonable
// is told so (true, then false before the output is touched), and a front end may end the
// program at once on a request to stop meanwhile.
//
// An output of the insertion (InsertionOriginal.h), which libqpdf refuses as reconstructed, is
// run on its original instead, copied aside into a temporary file: the output holds the
// original's bytes and the revision, and plan.insertionUndone is set.
TStandardPlan StandardRun(TExclusiveFile& input, const TStandardOutput& output,
                          const TStandardOptions& options, const TPatchServices& services,
                          const TQpdfWork& work);

// The plan alone, read back, writing nothing (for --count): of `input`, or, for an output of the
// insertion, of its original, with plan.insertionUndone set, as StandardRun would append it.
TStandardPlan StandardPlanOnly(TExclusiveFile& input, const TStandardOptions& options,
                               const TQpdfWork& work);
