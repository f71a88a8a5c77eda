#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standard/RevisionWriter.h"
#include "standard/StandardOptions.h"

class TExclusiveFile;

// What the standard mode will do to one file, decided before any output is touched.
struct TStandardPlan {
    std::int64_t inputSize = 0;
    std::string revision; // the bytes to append; empty when the file already says it
    std::string changes;  // what the revision sets: "/Direction /R2L", ...
    // The revised objects as a reader sees them, strings decrypted: what reading back must find.
    std::vector<TRevisionObject> objects;
    std::vector<std::string> warnings; // what the user should know about the result
};

// Reads `input` (held by the file layer, named `InputPath`) with libqpdf, lazily: the trailer,
// the catalog, its viewer preferences, and what tells of signatures. Plans an incremental update
// that makes the catalog say /Direction /R2L (and /PageLayout when asked), and reads the input
// with the update appended back before returning, so that nothing is written unless it reads as
// planned. Raises EPatchError, ending in "nothing was written", for a file that is damaged, needs
// a password it was not given, or is certified to allow no change.
TStandardPlan PlanStandard(TExclusiveFile& input, const std::string& InputPath,
                           const TStandardOptions& options);
