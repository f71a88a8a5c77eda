#include "files/ExclusiveFile.h"

#include <algorithm>
#include <utility>

#include <windows.h>

#include "files/WidePath.h"

// A share mode of 0 is the exclusive hold: every other open of the file fails at once with a
// sharing violation, in this program or another, until the handle is closed.

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsDisk(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

bool IsFolder(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::optional<TExclusiveFile> TExclusiveFile::OpenForReading(const std::string& path)
{
    const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    TExclusiveFile file(reinterpret_cast<std::intptr_t>(handle));
    if (!IsDisk(handle) || IsFolder(handle))
        return std::nullopt;
    return file;
}

std::optional<TExclusiveFile>
TExclusiveFile::CreateForWriting(const std::string& path,
                                 const std::function<void()>& /*whileEmptying*/)
{
    // DELETE access lets Discard remove the file through the handle it holds.
    const HANDLE handle =
        ::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    TExclusiveFile file(reinterpret_cast<std::intptr_t>(handle));
    if (IsDisk(handle) && !::SetEndOfFile(handle))
        return std::nullopt;
    return file;
}

namespace {

// A handle of our own for a standard stream, so that closing it leaves the stream open.
std::optional<std::intptr_t> DuplicateStream(DWORD which)
{
    const HANDLE process = ::GetCurrentProcess();
    HANDLE copy = nullptr;
    const HANDLE stream = ::GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(process, stream, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return std::nullopt;
    return reinterpret_cast<std::intptr_t>(copy);
}

} // namespace

std::optional<TExclusiveFile> TExclusiveFile::StandardInput()
{
    const auto handle = DuplicateStream(STD_INPUT_HANDLE);
    return handle ? std::optional(TExclusiveFile(*handle, true)) : std::nullopt;
}

std::optional<TExclusiveFile> TExclusiveFile::StandardOutput()
{
    const auto handle = DuplicateStream(STD_OUTPUT_HANDLE);
    return handle ? std::optional(TExclusiveFile(*handle, true)) : std::nullopt;
}

std::optional<std::int64_t> TExclusiveFile::Size() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(Native(handle_), &size))
        return std::nullopt;
    return static_cast<std::int64_t>(size.QuadPart);
}

std::optional<std::size_t> TExclusiveFile::Read(void* buffer, std::size_t length)
{
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(Native(handle_), buffer, want, &got, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE ? std::optional<std::size_t>(0) : std::nullopt;
    return got;
}

bool TExclusiveFile::Write(const void* data, std::size_t length)
{
    auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(Native(handle_), next, want, &put, nullptr) || put == 0)
            return false;
        next += put;
        length -= put;
    }
    return true;
}

// WriteFileGather wants whole unbuffered pages, so the pieces go one by one.
bool TExclusiveFile::Write(const TPiece* pieces, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!Write(pieces[i].data, pieces[i].length))
            return false;
    }
    return true;
}

void TExclusiveFile::Discard(const std::string& /*path*/)
{
    // The handle names the very file that was created, so no name has to be looked up again.
    const HANDLE handle = Native(handle_);
    if (stream_ || !IsDisk(handle))
        return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition)) {
        LARGE_INTEGER start{};
        ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN);
        ::SetEndOfFile(handle);
    }
}

bool TExclusiveFile::Close()
{
    if (handle_ == NoHandle)
        return true;
    return ::CloseHandle(Native(std::exchange(handle_, NoHandle))) != 0;
}
