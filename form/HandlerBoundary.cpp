/*
 * Sorts whatever a handler raises into one of two ends: a signal goes to `stop`, any other failure
 * becomes a text for `showError`.
 */
#include "form/HandlerBoundary.h"

#include <exception>
#include <new>

#include "form/FailureText.h"

#include "run/PatchError.h"

void RunAtBoundary(const std::function<void()>& handler,
                   const std::function<void(const std::string& message)>& showError,
                   const std::function<void(int signal)>& stop) noexcept
{
    // The outer try takes what `showError`, `stop` or the building of a message raises. Without
    // it, such an exception would meet noexcept and end the process through std::terminate.
    try {
        try {
            handler();
        } catch (const EPatchInterrupted& interrupted) {
            stop(interrupted.Signal());
        } catch (const EPatchError& error) {
            showError(FailureText::WithOutputEnd(error.what(), error.OutputEnd()));
        } catch (const std::bad_alloc&) {
            // The text is a constant, but making the std::string argument may allocate and fail
            // again; the outer catch then drops it.
            showError(FailureText::OutOfMemory);
        } catch (...) {
            // A library's own words would be English, and mean little to the user.
            showError(FailureText::Unexpected);
        }
    } catch (...) {
    }
}
