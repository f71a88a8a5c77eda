#pragma once

#include <stdexcept>
#include <string>

// A failure that the user is told about. Its text is the message alone; whoever shows it adds
// the full stop (see ErrorDisplayText).
class EPatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message as it is shown: with a full stop "." appended unless its last byte sorts at or
// before "." (so every Japanese message gets one, and a message already ending in "." not twice).
std::string ErrorDisplayText(const std::string& message);
