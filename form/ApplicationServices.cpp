#include "form/ApplicationServices.h"

#include "form/HandlerBoundary.h"
#include "run/PatchError.h"

void TApplicationServices::ShowMessage(const std::string& text)
{
    if (!terminated_)
        ShowBox(TBox::Notice, text);
}

void TApplicationServices::ShowException(const std::string& message)
{
    if (!terminated_)
        ShowBox(TBox::Error, ErrorDisplayText(message));
}

void TApplicationServices::Handle(const std::function<void()>& handler) noexcept
{
    RunAtBoundary(
        handler, [this](const std::string& message) { ShowException(message); },
        [this](int signal) { Quit(128 + signal); });
}

TPatchServices TApplicationServices::PatchServices()
{
    return {.ProcessMessages = [this] { ProcessMessages(); },
            .ShowMessage = [this](const std::string& text) { ShowMessage(text); }};
}
