#pragma once

#include <string>

// The application's title from its executable's path: the folder removed, the name cut at its
// first ".", and every character after the first in lower case ("C:\x\PATCHER.EXE" gives
// "Patcher"). It captions every message box.
std::wstring ApplicationTitle(const std::wstring& executablePath);

// This program's executable's full path.
std::wstring ExecutablePath();
