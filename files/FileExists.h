#pragma once

#include <string>

// True when `path` names something that exists and is not a folder, following links. An empty
// path names nothing.
bool FileExists(const std::string& path);

// True when the system says that nothing exists under `path` (as opposed to a name it cannot
// look up: too long, in a folder it may not search, and so on).
bool FileMissing(const std::string& path);
