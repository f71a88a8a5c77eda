#pragma once

#include <string>

// A file name as velmoria-cli prints it: unchanged, unless it holds control characters (a line
// break, an escape sequence), which could forge or garble a line. Such a name is quoted as `ls`
// quotes it for the shell: 'a'$'\n''b.pdf'.
std::string QuotedName(const std::string& name);
