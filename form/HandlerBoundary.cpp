#include "form/HandlerBoundary.h"

#include <exception>

#include "patch/PatchError.h"

void RunAtBoundary(const std::function<void()>& handler,
                   const std::function<void(const std::string& message)>& showError,
                   const std::function<void(int signal)>& stop) noexcept
{
    try {
        try {
            handler();
        } catch (const EPatchInterrupted& interrupted) {
            stop(interrupted.Signal());
        } catch (const std::exception& error) {
            showError(error.what());
        } catch (...) {
            showError("An unexpected error occurred");
        }
    } catch (...) {
    }
}
