#pragma once

#include <string>

// True when `path` names something that exists and is not a folder, following links. An empty
// path names nothing.
bool FileExists(const std::string& path);
