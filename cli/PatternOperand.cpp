/*
 * Splits an operand after its last separator and looks for wildcards in the last part only.
 */
#include "cli/PatternOperand.h"

TPatternOperand SplitPatternOperand(const std::string& operand)
{
    // npos + 1 wraps round to 0. "a/b*.pdf" gives 2: folder "a/", name "b*.pdf".
    const std::size_t nameStart = operand.find_last_of("\\/:") + 1; // 0 when there is none
    TPatternOperand split{operand.substr(0, nameStart), operand.substr(nameStart), false};
    split.pattern = split.name.find_first_of("*?") != std::string::npos;
    return split;
}
