#pragma once

#include <string>
#include <vector>

#include "standard/StandardPlan.h"
#include "standard/StandardRefusal.h"

// The standard mode's outcomes as the window says them, in Japanese, from their kinds and values;
// velmoria-cli words the same kinds from its catalogs.

// The completion notice: 「完了しました。」, then each warning on a line of its own, and for an
// input that already read right to left, a line saying that the output is an identical copy; for
// an input that was an output of the insertion, a line saying that the output holds its original,
// then the revision.
std::string StandardCompletion(const std::vector<TStandardWarning>& warnings, bool identicalCopy,
                               bool insertionUndone = false);

// A refusal of the input `path` (a file needing a password, certified to allow no change, damaged,
// or otherwise unreadable as a PDF, or one this tool could not make a revision for). Nothing was
// written.
std::string StandardRefusal(TRefusal kind, const std::string& path);

// What a build without the standard mode says when CheckBox1 is ticked.
extern const char* const StandardUnavailable;
