#pragma once

#include <functional>
#include <string>
#include <string_view>

// The application's title from its executable's path (UTF-8): the folder removed, the name cut at
// its first ".", and every character after the first in lower case ("C:\x\PATCHER.EXE" gives
// "Patcher" on Windows). It captions every message box and names the taskbar entry. Which
// characters have a lower case is the toolkit's knowledge: `lowerCase` turns UTF-8 text into its
// lower case.
std::string ApplicationTitle(std::string_view executablePath,
                             const std::function<std::string(std::string_view)>& lowerCase);
