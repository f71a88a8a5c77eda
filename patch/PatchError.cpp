/*
 * Builds the errors' messages and the form in which they are shown.
 */
#include "patch/PatchError.h"

#include "patch/PatchText.h"

EPatchError::EPatchError(const char* text, std::string path, std::string reason)
    : std::runtime_error(PatchText::WithPath(text, path)), text_(text), path_(std::move(path)),
      reason_(std::move(reason))
{
}

EPatchInterrupted::EPatchInterrupted(int signal)
    : EPatchError("interrupted by signal " + std::to_string(signal)), signal_(signal)
{
}

std::string ErrorDisplayText(const std::string& message)
{
    // Compared unsigned, so that a UTF-8 byte of 0x80 or more sorts after the full stop and gets
    // one.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}
