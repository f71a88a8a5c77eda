#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/PatchServices.h"
#include "standard/QpdfWork.h"

class TExclusiveFile;

// What restoring a file gives back: the bytes before the standard mode's revision at its end, or
// the bytes of an output of the insertion without its marks.
struct TRestorePlan {
    enum class TKind { AppendedRevision, InsertionOutput };
    TKind kind = TKind::AppendedRevision;
    std::int64_t size = 0;           // the original's
    std::vector<std::int64_t> marks; // InsertionOutput: the places of the marks in the file
};

// Decides, before any output is touched, what the file `input` was made from: a file whose last
// revision the standard mode appended (AppendedRevision.h), or else an output of the insertion
// (InsertionOriginal.h); either original opens in libqpdf with no reconstruction. Anything else,
// a stream, and a file that cannot be read so, raise EPatchError of step Refuse, with nothing
// written.
TRestorePlan PlanRestore(TExclusiveFile& input, const std::optional<std::string>& password,
                         const TQpdfWork& work);

// Writes the original into `output` and checks a file output (its size, and that libqpdf opens it
// with no reconstruction) before it counts as done; then closes the input and the output. On a
// failure the begun output is discarded and the failure goes on (EPatchError).
void RestoreAndClose(TExclusiveFile& input, TExclusiveFile& output, const TRestorePlan& plan,
                     const TPatchServices& services, const TQpdfWork& work);
