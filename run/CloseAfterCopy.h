#pragma once

#include <functional>

class TExclusiveFile;

// Runs `copy`, then ends the run: on a failure or an interruption the begun output is discarded
// (unless the failure tells what became of it already: the copy dealt with it) and the exception,
// told what became of the output, goes on; otherwise the input is closed,
// then the output, and an error on closing the output is a write failure, which discards it too.
void CloseAfterCopy(TExclusiveFile& input, TExclusiveFile& output,
                    const std::function<void()>& copy);
