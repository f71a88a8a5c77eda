/*
 * Builds the run's exceptions and raises them, putting a request to stop ahead of the failure it
 * may have caused.
 */
#include "run/PatchError.h"

#include "files/Interruption.h"
#include "run/PatchText.h"

// The base is initialised first, so the text is made before the move empties failure.
EPatchError::EPatchError(TFileFailure failure)
    : std::runtime_error(PatchText::Of(failure, failure.path)), failure_(std::move(failure))
{
}

EPatchError::EPatchError(TFileStep step, std::string path, std::string reason)
    : EPatchError(TFileFailure{step, std::move(path), std::move(reason)})
{
}

EPatchError::EPatchError(std::string path, TRefusalReason reason)
    : EPatchError(TFileStep::Refuse, std::move(path), EnglishText(reason))
{
    // EnglishText has already read reason, so it can be moved now.
    refusal_ = std::move(reason);
}

EPatchError::EPatchError(const std::string& message) : std::runtime_error(message), plain_(true) {}

EPatchInterrupted::EPatchInterrupted(int signal)
    : EPatchError("interrupted by signal " + std::to_string(signal)), signal_(signal)
{
}

void StopIfInterrupted()
{
    if (const int signal = InterruptSignal())
        throw EPatchInterrupted(signal);
}

void Fail(TFileFailure failure)
{
    StopIfInterrupted();
    throw EPatchError(std::move(failure));
}

void FailChanged(const std::string& name) { Fail({TFileStep::Read, name, ChangedDuringRun}); }

std::string ErrorDisplayText(const std::string& message)
{
    // Unsigned, so that the UTF-8 bytes of Japanese text (0x80 and up) do not compare as negative.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}
