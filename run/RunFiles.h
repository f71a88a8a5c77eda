#pragma once

#include <optional>
#include <string>

#include "files/ExclusiveFile.h"
#include "run/PatchServices.h"

// The two files of one run from the window, held exclusively for the whole run.
struct TRunFiles {
    TExclusiveFile input;
    TExclusiveFile output;
};

// Opens the input, then creates or empties the output, in that order. An input path that names
// no existing file (empty, missing, a folder) gives nothing: nothing is opened or created. A
// failure raises EPatchError; the input is closed before it goes on. ProcessMessages runs while
// a large existing output is being emptied.
std::optional<TRunFiles> OpenRunFiles(const std::string& InputPath, const std::string& OutputPath,
                                      const TPatchServices& services);
