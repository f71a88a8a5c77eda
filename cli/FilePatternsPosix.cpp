/*
 * Takes the operand as it is, without looking for the file.
 */
#include "cli/FilePatterns.h"

bool AddFileOperand(std::vector<std::string>& operands, const std::string& operand)
{
    operands.push_back(operand);
    return true;
}
