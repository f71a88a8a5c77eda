/*
 * Runs a handler and reports what it throws through showError; whatever showError throws is
 * dropped, since leaving a noexcept function would terminate.
 */
#include "window/HandlerBoundary.h"

#include <exception>

void RunAtBoundary(const std::function<void()>& handler,
                   const std::function<void(const std::string& message)>& showError) noexcept
{
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            showError(error.what());
        } catch (...) {
            showError("An unexpected error occurred");
        }
    } catch (...) {
    }
}
