#pragma once

#include <cstdint>

#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"

class TExclusiveFile;

// Reads the planned revision back as appended to `input`, as a reader finds it from the file's
// end, with libqpdf's tokenizer and parser: its startxref, its cross-reference section and
// trailer (which must lead to the input's last section and carry its /Root, /Info, /Encrypt and
// first /ID string), and each object the section points to, strings decrypted, which must be the
// planned ones, reading as planned, with no warning. Of the input only its last trailer is parsed,
// so the cost is the revision's, not the file's. Raises EStandardRefusal
// (TRefusal::NoValidRevision) otherwise: nothing is to be written then, since the tool could not
// make a valid revision for this file. Safe to run on another thread while `input` is copied: it
// reads only at offsets, never moving the file's position.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan);

// The same with the revision read from `output`, where its `revisionSize` bytes were written
// after the input's (plan.revision may have been released then). Reads `output` only at offsets,
// so it may be copied to meanwhile.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize);
