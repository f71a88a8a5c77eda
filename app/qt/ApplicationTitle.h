#pragma once

#include <QString>

// The application's title from its executable's path: the directory removed, the name cut at
// its first ".", and every character after the first in lower case ("C:/x/PATCHER.EXE" gives
// "Patcher"). It captions every message box and names the taskbar entry.
QString ApplicationTitle(const QString& executablePath);
