#pragma once

#include <optional>
#include <string>

#include "files/ExclusiveFile.h"

// The files of one run of velmoria-cli, held exclusively as the window holds them, but "-" names
// standard input or output, and a missing input is an error rather than nothing. A stream that
// is the same file as the other side of the run is refused before anything is written. Raise
// EPatchError.
TExclusiveFile OpenInput(const std::string& path);
TExclusiveFile CreateOutput(const std::string& path, const TExclusiveFile& input);

// The output as a file made new, or nothing when "-" names standard output or the name is taken
// (or cannot be made new at all, which CreateOutput then tells): no check-then-create race.
std::optional<TExclusiveFile> CreateNewOutput(const std::string& path);

// How a path is named in a line: "-" by the stream's name, any other quoted when it must be.
std::string ShownInput(const std::string& path);
std::string ShownOutput(const std::string& path);
