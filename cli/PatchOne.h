#pragma once

#include <cstdint>
#include <string>

#include "patch/PatchServices.h"

// "-" names a standard stream; messages and report lines call it by these names.
inline constexpr const char* StandardStream = "-";
inline constexpr const char* StandardInputName = "standard input";
inline constexpr const char* StandardOutputName = "standard output";

// One file of velmoria-cli: like the window's run, with both files held exclusively and a begun
// output removed on failure, but "-" names standard input or output, a missing input is an
// error rather than nothing, and no notice is shown. A stream that is the same file as the other
// side of the run is refused before anything is written. Raises EPatchError, whose path is a
// stream's name for a stream; returns the insertions.
std::int64_t PatchOne(const std::string& input, const std::string& output,
                      const TPatchServices& services);

// Counts the insertions that patching `input` would make, writing nothing.
std::int64_t CountOne(const std::string& input, const TPatchServices& services);
