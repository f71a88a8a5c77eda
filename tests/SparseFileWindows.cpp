/*
 * Makes and reads test files with Win32 calls, taking UTF-8 paths through WideText. Both functions
 * pass the offset with the call, in a structure that At fills, so no file position has to be moved
 * between pieces.
 */
#include "tests/SparseFile.h"

#include <stdexcept>

#include <windows.h>

#include <winioctl.h>

#include "files/WideText.h"

namespace {

// The offset of a call, all 64 bits of it.
OVERLAPPED At(std::int64_t offset)
{
    OVERLAPPED at{};
    // Win32 wants the offset in two 32-bit halves: 5'000'000'000 becomes OffsetHigh 1 and Offset
    // 705'032'704.
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

} // namespace

void WriteSparseFile(const std::string& path, std::int64_t size,
                     const std::vector<TFilePiece>& pieces)
{
    const HANDLE file = ::CreateFileW(WideText(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + path);
    // Where the file system has no sparse files, the file is filled with zeros instead.
    DWORD returned = 0;
    ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    // The length is set after the file is marked sparse, so the stretch it adds need not take room
    // on disk.
    LARGE_INTEGER end{};
    end.QuadPart = size;
    bool made = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    for (const TFilePiece& piece : pieces) {
        OVERLAPPED at = At(piece.offset);
        DWORD put = 0;
        // After one failure the remaining pieces are skipped, and a short write counts as a
        // failure too.
        made = made &&
               ::WriteFile(file, piece.bytes.data(), static_cast<DWORD>(piece.bytes.size()), &put,
                           &at) &&
               put == piece.bytes.size();
    }
    ::CloseHandle(file);
    if (!made)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFileAt(const std::string& path, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    const HANDLE file = ::CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD got = 0;
    OVERLAPPED at = At(offset);
    // A file that cannot be opened and a failed read both end as zero bytes, hence an empty
    // string.
    if (file == INVALID_HANDLE_VALUE ||
        !::ReadFile(file, bytes.data(), static_cast<DWORD>(length), &got, &at))
        got = 0;
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    bytes.resize(got);
    return bytes;
}
