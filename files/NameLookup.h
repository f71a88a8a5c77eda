#pragma once

#include <string>

// What the system says a name names, before anything is opened.

// True when `path` names something that exists and is not a folder, following links. An empty
// path names nothing.
bool NamesExistingFile(const std::string& path);

// True when the system says that nothing at all exists under `path`; false for a name it cannot
// look up (too long, in a folder it may not search, and so on), so that opening it then tells why.
bool NamesNothing(const std::string& path);
