#pragma once

#include <string>
#include <vector>

// The command-line arguments after the program's name, as UTF-8 text. On Windows they are taken
// from the wide command line, so that any file name arrives whatever the code page.
std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv);
