#pragma once

// Standard input, output and error beneath velmoria-cli: the descriptors, and standard output's
// buffer.

#include <string_view>

// A closed standard stream (started with `>&-`) gets a placeholder that fails every read or
// write, so that no file opened later takes its number and receives what was meant for the
// stream. Does nothing on Windows.
void GuardStdioDescriptors();

// Writes `text` to standard output, remembering why the first write that failed did.
void PrintOut(std::string_view text);

// Writes out what standard output buffers now, so that it comes before a line on standard error;
// false when that failed, whose reason FlushStdout then gives.
bool WriteOutPrinted();

// Writes out what standard output still buffers. Raises the write failure (EPatchError) when
// anything written to it was lost: a full disk, a closed stream, a reader that has gone.
void FlushStdout();
