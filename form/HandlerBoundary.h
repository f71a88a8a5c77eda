#pragma once

#include <functional>
#include <string>

// Runs a click handler at its boundary: whatever it raises goes to `showError` (the error box)
// and no further, so that no failure crosses a frame of the toolkit's own. If showing it fails
// too (out of memory), nothing is left to tell the user with, and the failure is dropped.
//
// A run that ended because the program was asked to stop (a signal) has removed its incomplete
// output already; `stop` then ends the program with the signal's number, and no box is shown.
void RunAtBoundary(const std::function<void()>& handler,
                   const std::function<void(const std::string& message)>& showError,
                   const std::function<void(int signal)>& stop) noexcept;
