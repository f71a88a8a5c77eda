#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How far a copy has got.
struct TPatchProgress {
    std::int64_t done = 0;             // input bytes read so far
    std::optional<std::int64_t> total; // the input's size; empty for a stream
    std::int64_t insertions = 0;       // insertions made so far
};

// What a run needs from the front end that starts it.
struct TPatchServices {
    // Handles every pending window event, then returns. Called between blocks of the copy.
    std::function<void()> ProcessMessages;
    // Shows a notice and returns once the user has dismissed it.
    std::function<void(const std::string& text)> ShowMessage;
    // Optional: told after every block, and once more when the copy is complete.
    std::function<void(const TPatchProgress&)> Progress = {};
    // Optional: told true while a request to stop needs nothing cleaned up (no output touched
    // yet, libqpdf busy), and false again before the run goes on: meanwhile the front end may end
    // the program at once on such a request rather than wait for the run to look.
    std::function<void(bool)> WhileAbandonable = {};
};
