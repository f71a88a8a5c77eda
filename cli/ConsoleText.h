#pragma once

#include <cstdio>
#include <string_view>

// Writes UTF-8 `text` to `stream` (standard output or error). A Windows console gets it as
// UTF-16 through WriteConsoleW, so that Japanese names and messages show whatever the console's
// code page is, and the code page is left as it was; a file or a pipe gets the UTF-8 bytes as
// they are, on every system. False when the write failed (errno says why, where it can).
bool WriteText(std::FILE* stream, std::string_view text);

// True when the CLI's standard error is a terminal (on Windows: a console or another character
// device).
bool StderrIsTerminal();

// printf onto standard error, through WriteText.
[[gnu::format(printf, 1, 2)]] void PrintError(const char* format, ...);
