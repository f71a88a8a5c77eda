/*
 * Copies the arguments as they come, leaving out argv[0], the program's name.
 */
#include "cli/Arguments.h"

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
