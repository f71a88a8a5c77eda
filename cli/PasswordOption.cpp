/*
 * Reads the password file if one was named, and turns an exception into a printed failure and
 * false; `password` is assigned only when the reading succeeds.
 */
#include "cli/PasswordOption.h"

#include <exception>

#include "cli/FailureLine.h"
#include "standard/StandardOptions.h"

bool ReadPasswordOption(const std::string& file, std::optional<std::string>& password)
{
    if (file.empty())
        return true;
    try {
        password = ReadPasswordFile(file);
        return true;
    } catch (const std::exception& failure) {
        PrintFailure(failure);
        return false;
    }
}
