#include "cli/ConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <io.h>

#include "files/WideText.h"

namespace {

// The console that `stream` writes to, if it writes to one.
HANDLE ConsoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteToConsole(HANDLE console, std::string_view text)
{
    const std::wstring wide = WideText(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
        if (!::WriteConsoleW(console, wide.data() + done, part, &written, nullptr) ||
            written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

bool WriteText(std::FILE* stream, std::string_view text)
{
    if (const HANDLE console = ConsoleOf(stream)) {
        // What the stream holds still goes first.
        return std::fflush(stream) == 0 && WriteToConsole(console, text);
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

#else

bool WriteText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

#endif

void PrintError(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (size > 0) {
        std::string text(static_cast<std::size_t>(size), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
        WriteText(stderr, text);
    }
    va_end(again);
}
