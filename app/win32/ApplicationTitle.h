#pragma once

#include <string>

// The application's title (form/ApplicationTitle.h) with Windows' lower case.
std::wstring ApplicationTitle(const std::wstring& executablePath);

// This program's executable's full path.
std::wstring ExecutablePath();
