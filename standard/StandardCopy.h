#pragma once

#include "patch/PatchServices.h"
#include "standard/QpdfWork.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// True when copying the input takes long enough to plan beside the copy. Once a second thread
// runs, libqpdf's reference counts and allocations take locks, which slows the plan of a file of
// many objects (bench/README.md); a copy of a few milliseconds cannot make up for that.
bool WorthPlanningBeside(const TExclusiveFile& input);

// The end of a standard-mode run whose plan was read back already (work.Check): copies the
// input's bytes unchanged into `output` and appends the revision. A file output gets the revision
// at its place before the copy, and plan.revision is let go then, so that a large catalog is held
// once (plan.changes still tells what was appended); it is then checked without parsing it again:
// its size, and its appended bytes read back from it while it is still held (a stream or a device
// such as /dev/null is written as it is; one that does not read back raises EStandardRefusal). On
// any failure the begun output is discarded and the failure goes on (EPatchError); otherwise the
// input is closed, then the output. services.Progress is told after every block.
void StandardCopyAndClose(TExclusiveFile& input, TExclusiveFile& output, TStandardPlan& plan,
                          const TPatchServices& services, const TQpdfWork& work);

// The same for an output that is new, planning (work.Plan) and reading the plan back while the
// input is copied rather than before: the revision then goes to its place and is read back as
// above. A refusal or failure of the plan stops the copy and discards the output, as a failed
// check does; a plan with nothing to append gives an identical copy. Returns the plan, its
// revision let go (plan.changes tells what was appended). An output that is not a regular file,
// or a small input, is planned for and checked first.
TStandardPlan StandardPlanCopyAndClose(TExclusiveFile& input, TExclusiveFile& output,
                                       const TStandardOptions& options,
                                       const TPatchServices& services, const TQpdfWork& work);

// For a program that runs several files at once, each on a thread of its own: the plan of a long
// input beside its copy then leaves glibc's arenas as they are. Sharing the calling thread's arena
// (which keeps the peak of one run low) would make every thread of the program wait for the one
// arena: a batch of small files with two at once took four times as long.
void KeepThreadArenas();
