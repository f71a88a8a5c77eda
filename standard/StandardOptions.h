#pragma once

#include <optional>
#include <string>

// What the standard mode is asked for besides /Direction /R2L.
struct TStandardOptions {
    std::string layout;                  // a /PageLayout name without the slash; empty: unchanged
    std::optional<std::string> password; // for files that need a user password
};

// The password held in the file at `path`: its content without one final line break. Raises
// EPatchError, a failure of `path` (opening, reading, or a refusal of one too long to be a
// password), when the file cannot be read.
std::string ReadPasswordFile(const std::string& path);
