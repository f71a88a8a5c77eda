#pragma once

#include <string>
#include <vector>

// Adds a file operand to `operands` as the system's own programs take it. On Windows an operand
// whose last part holds `*` or `?` is a pattern (no Windows file name can hold either) and adds
// the files it matches, sorted by name, under the folder as it was typed; a pattern in a
// folder's part is left as it is. Elsewhere the shell has expanded patterns already, and the
// operand is added as it is. False when a pattern matches no file, and nothing is added.
bool AddFileOperand(std::vector<std::string>& operands, const std::string& operand);
