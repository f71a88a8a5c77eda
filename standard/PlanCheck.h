#pragma once

#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// Reads `input` with the planned revision appended back with libqpdf, as a reader would, and
// raises EStandardRefusal (TRefusal::NoValidRevision) unless it reads as planned: nothing is to
// be written then, since the tool could not make a valid revision for this file. Safe to run on
// another thread while `input` is copied: it reads only at offsets, never moving the file's
// position.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan);
