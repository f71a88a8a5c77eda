#pragma once

#include <string>
#include <vector>

// The standard mode's outcomes as the window says them, in Japanese. standard/ words them in
// English for the command line; these render them for the window's boxes.

// The completion notice: 「完了しました。」, then each warning on a line of its own, and for an
// input that already read right to left, a line saying that the output is an identical copy.
std::string StandardCompletion(const std::vector<std::string>& warnings, bool identicalCopy);

// A refusal of `path` (a file needing a password, certified to allow no change, damaged, or
// otherwise unreadable as a PDF) from standard/'s message. Nothing was written.
std::string StandardRefusal(const std::string& message, const std::string& path);

// What a build without the standard mode says when CheckBox1 is ticked.
extern const char* const StandardUnavailable;
