#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "files/FileFailure.h"
#include "run/RefusalReason.h"

// A failure that the user is told about, carrying the file layer's failure unchanged. Its text
// (what()) is the window's message alone, one of the PatchText texts with the path in place of
// %s (for a refusal, its reason with the path); whoever shows it adds the full stop (see
// ErrorDisplayText). velmoria-cli renders the same failure with the name quoted and the system's
// reason added.
class EPatchError : public std::runtime_error {
public:
    explicit EPatchError(TFileFailure failure);
    // A failure of the file layer's kind, with a reason of the run's own.
    EPatchError(TFileStep step, std::string path, std::string reason = {});
    // A refusal of the file `path` (TFileStep::Refuse), its reason in English as the failure's.
    EPatchError(std::string path, TRefusalReason reason);
    // A plain message, with no file failure behind it.
    explicit EPatchError(const std::string& message);

    // The failure; null for a plain message.
    const TFileFailure* Failure() const { return plain_ ? nullptr : &failure_; }
    // A refusal's reason in clauses, for a front end to word; null for any other failure.
    const TRefusalReason* Refusal() const { return refusal_ ? &*refusal_ : nullptr; }
    // Set by the end of a run, once it has dealt with the begun output.
    void SetOutputEnd(TOutputEnd end) { failure_.output = std::move(end); }
    TOutputFate OutputFate() const { return failure_.output.fate; }
    const TOutputEnd& OutputEnd() const { return failure_.output; }

private:
    TFileFailure failure_;
    std::optional<TRefusalReason> refusal_;
    bool plain_ = false;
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

// Raises EPatchInterrupted when the program has been asked to stop; a copy calls it between
// blocks and after a read or write that was cut short.
void StopIfInterrupted();

// Raises the failure, or, when the program was asked to stop (which cuts a waiting read or
// write short, and is what failed it then), EPatchInterrupted.
[[noreturn]] void Fail(TFileFailure failure);

// Fail for the input `name`, which turned out longer or shorter than it was when the run began.
[[noreturn]] void FailChanged(const std::string& name);

// The message as it is shown: with a full stop "." appended unless its last byte sorts at or
// before "." (so every Japanese message gets one, and a message already ending in "." not twice).
std::string ErrorDisplayText(const std::string& message);
