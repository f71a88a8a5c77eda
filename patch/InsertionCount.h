#pragma once

#include <cstdint>

#include "run/PatchServices.h"

class TExclusiveFile;
class TPreferencesSearch;

// Counts the insertions that a copy of `input` would make, and writes nothing: what PatchCopy
// with no output does (the same services, failures, look and answer), but a regular file of a
// few mebibytes or more is read in two halves at once, the second on a thread of its own. What
// a count costs is copying the file out of the page cache, which one processor does at a fraction
// of the memory's speed, and the halves need nothing of each other until the end.
std::int64_t CountInsertions(TExclusiveFile& input, const TPatchServices& services,
                             TPreferencesSearch* look = nullptr);

// Where the second half of a file of `size` bytes begins, on a block boundary; 0 for a file
// read as one piece.
std::int64_t SecondHalfStart(std::int64_t size);
