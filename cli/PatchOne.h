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

#ifdef VELMORIA_STANDARD
#include "standard/StandardPlan.h"

// velmoria-cli --standard for one file. The input is read and the revision planned before the
// output is created, so that a refused file leaves an existing output as it was; the planned
// revision is read back while the input is copied. Raises
// EPatchError; returns what was done.
TStandardPlan StandardOne(const std::string& input, const std::string& output,
                          const TStandardOptions& options, const TPatchServices& services);

// What --standard would do to `input`, writing nothing.
TStandardPlan StandardCountOne(const std::string& input, const TStandardOptions& options);
#endif
