#pragma once

#include <exception>
#include <string>

// velmoria-cli's lines on standard error, each after "velmoria-cli: ".
void PrintLine(const std::string& text);

// A failure as velmoria-cli tells it: the window's text with the name quoted when it holds
// control characters, then the system's reason where there is one:
// "ファイル out.pdf を作成できません. (Permission denied)". A refusal is its own reason, the name
// quoted in it.
std::string FailureLine(const std::exception& error);
void PrintFailure(const std::exception& error);
