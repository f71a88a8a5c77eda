#pragma once

#include "patch/PatchServices.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// The end of a standard-mode run: copies the input's bytes unchanged into `output` on another
// thread while the planned revision is read back with the input (CheckPlan), then appends the
// revision. A file output is then checked without parsing it again: its size, and its appended
// bytes read back from it while it is still held (a stream or a device such as /dev/null is
// written as it is; one that does not read back raises EStandardRefusal). On any failure the
// begun output is discarded and the failure goes on (EPatchError); otherwise the input is closed,
// then the output. services.Progress is told after every block, from the copying thread.
void StandardCopyAndClose(TExclusiveFile& input, TExclusiveFile& output, const TStandardPlan& plan,
                          const TStandardOptions& options, const TPatchServices& services);
