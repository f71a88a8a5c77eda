#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "run/PatchServices.h"

class TExclusiveFile;

// The loop that a run moves its input with, block by block, whatever it does with the bytes: up
// to the size measured as the loop begins, or for a stream to its end. Before every block it
// checks for a request to stop (EPatchInterrupted); after every block `afterBlock` runs with the
// progress so far. An input that turns out longer or shorter than its measured size fails the run
// (TFileStep::Read, ChangedDuringRun): what was copied would not be the file.
//
// `move(want)` moves up to `want` bytes (never 0) and returns how many it moved, 0 at the end of
// the input; it raises EPatchError when it fails. `moved` bytes at the start of the input were
// moved before the loop, which goes on from there. Returns the progress at the end, whose total
// is then known for a stream too.
TPatchProgress CopyLoop(TExclusiveFile& input, std::size_t blockSize,
                        const std::function<std::size_t(std::size_t want)>& move,
                        const std::function<void(const TPatchProgress&)>& afterBlock,
                        std::int64_t moved = 0);
