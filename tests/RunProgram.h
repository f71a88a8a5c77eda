#pragma once

#include <string>
#include <vector>

struct TProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with the given arguments and standard input, and waits for it. `environment`
// holds NAME=value settings that the program gets on top of this process's environment.
TProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                          const std::vector<std::string>& environment = {});
