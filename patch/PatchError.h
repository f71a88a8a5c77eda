#pragma once

#include <stdexcept>
#include <string>

// A failure that the user is told about. Its text is the message alone; whoever shows it adds
// the full stop (see ErrorDisplayText).
class EPatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // One of the PatchText messages with `path` for its %s. `reason` says why, in the system's
    // words where it has them; the window shows the message alone, velmoria-cli adds the reason.
    EPatchError(const char* text, std::string path, std::string reason = {});

    // The PatchText message and its path, or null and empty for a plain message.
    const char* Text() const { return text_; }
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    const char* text_ = nullptr;
    std::string path_;
    std::string reason_;
};

// A run ended because the program was asked to stop (see InterruptSignal). Its output was
// discarded as after a failure, but there is nobody to tell: the program is ending.
class EPatchInterrupted : public EPatchError {
public:
    explicit EPatchInterrupted(int signal);
    int Signal() const { return signal_; }

private:
    int signal_;
};

// The message as it is shown: with a full stop "." appended unless its last byte sorts at or
// before "." (so every Japanese message gets one, and a message already ending in "." not twice).
std::string ErrorDisplayText(const std::string& message);
