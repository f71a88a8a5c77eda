#pragma once

#include <string>

// A file operand as Windows' programs read it for a pattern: the folder part, up to and with its
// last "\", "/" or ":", as it was typed; the last part after it; and whether that last part is a
// pattern (holds "*" or "?", which no Windows file name can hold). A "*" or "?" in the folder part
// makes no pattern. The same on every system, so that it can be tried anywhere.
struct TPatternOperand {
    std::string folder;
    std::string name;
    bool pattern = false;
};

TPatternOperand SplitPatternOperand(const std::string& operand);
