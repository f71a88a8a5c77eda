#pragma once

#include <string>
#include <utility>
#include <variant>

// A failure of the file layer, made where it happens and carried unchanged to whoever tells the
// user: what was being done, to which file, and why. The window shows the step and the name;
// velmoria-cli adds the reason.
enum class TFileStep {
    Find,   // the name names nothing
    Open,   // an input could not be opened or held
    Create, // an output could not be created, emptied or held
    Read,   // reading an input (or measuring it) failed, or it changed under the run
    Write,  // writing or closing an output failed
    Refuse, // the run would not do its work on the file: `reason` says why, in a sentence of its
            // own with %s where the name goes (see ReasonWithName)
};

// What became of the output when a run failed.
enum class TOutputFate {
    Untouched,  // nothing was created or emptied: an existing output is as it was
    Removed,    // a begun output was emptied and its name removed
    Emptied,    // it was emptied, but its name stays: a symbolic link to it, or a name that could
                // not be removed (TOutputEnd::reason says why)
    Incomplete, // a stream, device or FIFO keeps what was written to it
    NotEmptied, // it could not be emptied, and keeps what was written (TOutputEnd::reason)
};

// What became of a discarded output, and the system's words when it could not be emptied or its
// name removed.
struct TOutputEnd {
    TOutputFate fate = TOutputFate::Untouched;
    std::string reason;
};

struct TFileFailure {
    TFileStep step = TFileStep::Read;
    std::string path;   // the name as given, or a standard stream's name ("standard input")
    std::string reason; // the system's words ("No space left on device"), or the layer's own
    TOutputEnd output = {};
};

// The system's reason for the call that just failed: errno, or GetLastError on Windows (where a
// sharing violation is HeldElsewhere). Read it before any other call.
std::string SystemReason();
// The system's words for an errno value.
std::string SystemReason(int code);

// The reason of a Refuse failure with `name` (the path as it is to be shown) in place of each %s,
// and % for each %%.
std::string ReasonWithName(const std::string& reason, const std::string& name);
// `text` as a part of a Refuse failure's reason that says it as it is: each % doubled.
std::string ReasonText(const std::string& text);

// The layer's own reasons.
inline constexpr const char* HeldElsewhere = "held by another program";
inline constexpr const char* SameAsInput = "the same file as the input";
inline constexpr const char* ChangedDuringRun = "the file changed during the run";
inline constexpr const char* NoReader = "nothing reads from it";          // a FIFO without a reader
inline constexpr const char* AlreadyExists = "the name is already taken"; // CreateNew

// A value, or the failure that kept it from being made.
template <typename T> class [[nodiscard]] TFileResult {
public:
    TFileResult(T value) : state_(std::move(value)) {}
    TFileResult(TFileFailure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    T value_or(T other) const { return *this ? **this : other; }
    const TFileFailure& Failure() const { return std::get<1>(state_); }

    friend bool operator==(const TFileResult& result, const T& value)
    {
        return result && *result == value;
    }

private:
    std::variant<T, TFileFailure> state_;
};

// Success, or the failure.
template <> class [[nodiscard]] TFileResult<void> {
public:
    TFileResult() = default;
    TFileResult(TFileFailure failure) : failure_(std::move(failure)), failed_(true) {}

    explicit operator bool() const { return !failed_; }
    const TFileFailure& Failure() const { return failure_; }

private:
    TFileFailure failure_;
    bool failed_ = false;
};
