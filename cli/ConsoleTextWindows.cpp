/*
 * Chooses by the handle behind the stream: a console gets UTF-16 directly, past stdio's buffer,
 * and anything else gets the bytes through fwrite.
 */
#include "cli/ConsoleText.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <windows.h>

#include <io.h>

#include "files/WideText.h"

namespace {

// The console that `stream` writes to, if it writes to one.
HANDLE ConsoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is not a console's, so a file or a pipe gives null.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteToConsole(HANDLE console, std::string_view text)
{
    const std::wstring wide = WideText(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // At most 16384 units go in one call, so 40000 take at least three.
        const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
        if (!::WriteConsoleW(console, wide.data() + done, part, &written, nullptr) ||
            written == 0) {
            // WriteConsoleW does not set errno, which WriteText's callers read. Writing nothing
            // counts as a failure too, or the loop might not end.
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

bool StderrIsTerminal() { return ::_isatty(2) != 0; }
