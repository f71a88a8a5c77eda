#pragma once

#include <optional>
#include <string>

// The password of --password-file `file` ("" when none was given) into `password`: true, or
// false once the failure is told (the exit status is then 1).
bool ReadPasswordOption(const std::string& file, std::optional<std::string>& password);
