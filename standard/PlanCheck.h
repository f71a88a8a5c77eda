#pragma once

#include <cstdint>

#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// Reads `input` with the planned revision appended back with libqpdf, as a reader would, and
// raises EStandardRefusal (TRefusal::NoValidRevision) unless it reads as planned: nothing is to
// be written then, since the tool could not make a valid revision for this file. Safe to run on
// another thread while `input` is copied: it reads only at offsets, never moving the file's
// position.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan);

// The same with the revision read from `output`, where its `revisionSize` bytes were written
// after the input's (plan.revision may have been released then). Reads `output` only at offsets,
// so it may be copied to meanwhile.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize);
