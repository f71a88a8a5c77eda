#include "files/ExclusiveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <windows.h>
#include <winternl.h>

#include "files/Interruption.h"
#include "files/WaitingCall.h"
#include "files/WideText.h"

// A share mode of 0 is the exclusive hold: every other open of the file fails at once with a
// sharing violation, in this program or another, until the handle is closed.

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsDisk(HANDLE handle) { return ::GetFileType(handle) == FILE_TYPE_DISK; }

// The reason of a call that a request to stop came before: that of a call it cancelled.
std::string Aborted()
{
    ::SetLastError(ERROR_OPERATION_ABORTED);
    return SystemReason();
}

// Marks a call on a handle that may wait with `waiting`, then looks for a request to stop, in
// that order (see TWaitingCall): false when one came, and the call is not to be made.
bool MayProceed(bool waits, std::optional<TWaitingCall>& waiting)
{
    if (!waits)
        return true;
    waiting.emplace();
    return InterruptSignal() == 0;
}

// Reads and writes at an offset go through the system's own calls beneath ReadFile and WriteFile
// (declared in the driver kit, exported by ntdll.dll). Given an OVERLAPPED for its offset,
// ReadFile also names it as the context of a completion, which costs Wine a round trip to its
// server on every call. On a handle opened for synchronous access the call returns once it is
// done; it moves the system's position of the file too, which the file's own position makes
// irrelevant (see TExclusiveFile::Read).
extern "C" {
NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE routine, PVOID context,
                          PIO_STATUS_BLOCK status, PVOID buffer, ULONG length,
                          PLARGE_INTEGER offset, PULONG key);
NTSTATUS NTAPI NtWriteFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE routine, PVOID context,
                           PIO_STATUS_BLOCK status, PVOID buffer, ULONG length,
                           PLARGE_INTEGER offset, PULONG key);
}

constexpr NTSTATUS EndOfFile = static_cast<NTSTATUS>(0xC0000011); // STATUS_END_OF_FILE

// The count a call at `offset` moved, or nothing with the reason in GetLastError.
template <typename Call>
std::optional<std::size_t> AtOffset(Call call, HANDLE handle, void* data, std::size_t length,
                                    std::int64_t offset)
{
    IO_STATUS_BLOCK status{};
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    const NTSTATUS result =
        call(handle, nullptr, nullptr, nullptr, &status, data,
             static_cast<ULONG>(std::min<std::size_t>(length, 1u << 30)), &at, nullptr);
    if (result == EndOfFile)
        return std::size_t{0};
    if (result < 0) {
        ::SetLastError(::RtlNtStatusToDosError(result));
        return std::nullopt;
    }
    return static_cast<std::size_t>(status.Information);
}

bool IsFolder(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Empties the disk file open as `handle`, then removes it through the handle. Emptying first
// leaves nothing behind under a second hard link.
TOutputEnd EmptyAndRemove(HANDLE handle)
{
    if (!IsDisk(handle))
        return {TOutputFate::Incomplete, {}};
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle))
        return {TOutputFate::NotEmptied, SystemReason()};
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition))
        return {TOutputFate::Emptied, SystemReason()};
    return {TOutputFate::Removed, {}};
}

// A file's identity: its volume's serial number and its ID on that volume.
struct TFileIdentity {
    ULONGLONG volume = 0;
    FILE_ID_128 id{};
};

// The 128-bit IDs of Windows 8 and later when both files have them, else the older 64-bit index.
bool Identities(HANDLE a, HANDLE b, TFileIdentity& ia, TFileIdentity& ib)
{
    FILE_ID_INFO fa, fb;
    if (::GetFileInformationByHandleEx(a, FileIdInfo, &fa, sizeof fa) &&
        ::GetFileInformationByHandleEx(b, FileIdInfo, &fb, sizeof fb)) {
        ia = {fa.VolumeSerialNumber, fa.FileId};
        ib = {fb.VolumeSerialNumber, fb.FileId};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION ha, hb;
    if (!::GetFileInformationByHandle(a, &ha) || !::GetFileInformationByHandle(b, &hb))
        return false;
    auto identity = [](const BY_HANDLE_FILE_INFORMATION& info) {
        TFileIdentity result{info.dwVolumeSerialNumber, {}};
        const ULONGLONG index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        std::memcpy(result.id.Identifier, &index, sizeof index);
        return result;
    };
    ia = identity(ha);
    ib = identity(hb);
    return true;
}

bool SameFile(HANDLE a, HANDLE b)
{
    TFileIdentity ia, ib;
    if (!IsDisk(a) || !IsDisk(b) || !Identities(a, b, ia, ib))
        return false;
    // Wine gives a volume serial of 0 for a handle made from an inherited Unix descriptor (a
    // redirected standard stream): the IDs alone decide then, which can only refuse more.
    const bool sameVolume = ia.volume == ib.volume || ia.volume == 0 || ib.volume == 0;
    return sameVolume && std::memcmp(ia.id.Identifier, ib.id.Identifier, sizeof ia.id) == 0;
}

// The reason a path could not be opened; a folder says so.
std::string OpenReason(const std::wstring& path)
{
    const DWORD code = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "Is a directory";
    ::SetLastError(code);
    return SystemReason();
}

// After a sharing violation: true when `path` names the file open as `input`. An open that asks
// for no access at all is not refused by share modes.
bool NamesInput(const std::wstring& path, HANDLE input)
{
    const HANDLE probe =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    const bool same = SameFile(probe, input);
    ::CloseHandle(probe);
    return same;
}

} // namespace

TFileResult<TExclusiveFile> TExclusiveFile::OpenForReading(const std::string& path)
{
    const std::wstring wide = WideText(path);
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return TFileFailure{TFileStep::Open, path, OpenReason(wide)};
    TExclusiveFile file(reinterpret_cast<std::intptr_t>(handle), path, TFileStep::Read);
    if (!IsDisk(handle) || IsFolder(handle))
        return TFileFailure{TFileStep::Open, path,
                            IsFolder(handle) ? "Is a directory" : "not a regular file"};
    return file;
}

TFileResult<TExclusiveFile>
TExclusiveFile::CreateForWriting(const std::string& path,
                                 const std::function<void()>& whileEmptying,
                                 const TExclusiveFile* input)
{
    auto failed = [&](std::string reason) {
        return TFileFailure{TFileStep::Create, path, std::move(reason)};
    };
    // DELETE access lets Discard remove the file through the handle it holds.
    const std::wstring wide = WideText(path);
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION && input != nullptr &&
            NamesInput(wide, Native(input->handle_)))
            return failed(SameAsInput);
        ::SetLastError(code);
        return failed(OpenReason(wide));
    }
    // A file made here and not handed on is removed, so that the failure leaves the name as it
    // was.
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    auto unmade = [&](std::string reason) {
        if (made)
            (void)EmptyAndRemove(handle);
        return failed(std::move(reason));
    };
    TExclusiveFile file(reinterpret_cast<std::intptr_t>(handle), path, TFileStep::Write);
    if (input != nullptr && file.SameFileAs(*input))
        return unmade(SameAsInput);
    file.waits_ = !IsDisk(handle);
    LARGE_INTEGER size{};
    if (IsDisk(handle) && !::GetFileSizeEx(handle, &size))
        return unmade(SystemReason());
    // Freeing a large file's space takes a while, so it is done from the end in slices.
    constexpr LONGLONG Slice = 8LL << 20;
    for (LONGLONG left = IsDisk(handle) ? size.QuadPart : 0; left > 0;) {
        left = left > Slice ? left - Slice : 0;
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = left;
        if (!::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
            return failed(SystemReason());
        if (left > 0 && whileEmptying)
            whileEmptying();
    }
    return file;
}

TFileResult<TExclusiveFile> TExclusiveFile::CreateNew(const std::string& path)
{
    const HANDLE handle =
        ::CreateFileW(WideText(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        return TFileFailure{TFileStep::Create, path,
                            code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                                ? AlreadyExists
                                : SystemReason()};
    }
    TExclusiveFile file(reinterpret_cast<std::intptr_t>(handle), path, TFileStep::Write);
    // A device name (NUL, CON) opens the device, which was there all along.
    if (!IsDisk(handle))
        return TFileFailure{TFileStep::Create, path, AlreadyExists};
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

TFileResult<TExclusiveFile> TExclusiveFile::Stdin()
{
    const auto handle = DuplicateStream(STD_INPUT_HANDLE);
    if (!handle)
        return TFileFailure{TFileStep::Open, StdinName, SystemReason()};
    TExclusiveFile file(*handle, StdinName, TFileStep::Read, true);
    file.waits_ = !IsDisk(Native(*handle));
    return file;
}

TFileResult<TExclusiveFile> TExclusiveFile::Stdout(const TExclusiveFile* input)
{
    const auto handle = DuplicateStream(STD_OUTPUT_HANDLE);
    if (!handle)
        return TFileFailure{TFileStep::Create, StdoutName, SystemReason()};
    TExclusiveFile file(*handle, StdoutName, TFileStep::Write, true);
    if (input != nullptr && file.SameFileAs(*input))
        return TFileFailure{TFileStep::Create, StdoutName, SameAsInput};
    file.waits_ = !IsDisk(Native(*handle));
    return file;
}

bool TExclusiveFile::SameFileAs(const TExclusiveFile& other) const
{
    return SameFile(Native(handle_), Native(other.handle_));
}

bool TExclusiveFile::IsRegularFile() const
{
    return !stream_ && IsDisk(Native(handle_)) && !IsFolder(Native(handle_));
}

TFileResult<std::int64_t> TExclusiveFile::Size() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(Native(handle_), &size))
        return Failed();
    return static_cast<std::int64_t>(size.QuadPart);
}

// A disk file opened by name keeps its own position, which Read and Write go on from by offset:
// calls at an offset on another thread then need no lock to leave it alone, and calls on other
// files never wait for them. A stream's position is the system's, shared with the program that
// handed the stream over, and pipes and consoles have none.
TFileResult<std::size_t> TExclusiveFile::Read(void* buffer, std::size_t length)
{
    if (!stream_ && !waits_) {
        TFileResult<std::size_t> got = ReadAt(position_, buffer, length);
        if (got)
            position_ += static_cast<std::int64_t>(*got);
        return got;
    }
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    DWORD got = 0;
    std::optional<TWaitingCall> waiting;
    if (!MayProceed(waits_, waiting))
        return Failed(Aborted());
    if (!::ReadFile(Native(handle_), buffer, want, &got, nullptr)) {
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return std::size_t{0};
        return Failed();
    }
    return std::size_t{got};
}

TFileResult<std::size_t> TExclusiveFile::ReadAt(std::int64_t offset, void* buffer,
                                                std::size_t length)
{
    const std::optional<std::size_t> got =
        AtOffset(NtReadFile, Native(handle_), buffer, length, offset);
    if (!got)
        return Failed();
    return *got;
}

TFileResult<void> TExclusiveFile::WriteAt(std::int64_t offset, const void* data, std::size_t length)
{
    auto* next = static_cast<unsigned char*>(const_cast<void*>(data)); // the call only reads it
    while (length > 0) {
        const std::optional<std::size_t> put =
            AtOffset(NtWriteFile, Native(handle_), next, length, offset);
        if (!put)
            return Failed();
        if (*put == 0)
            return Failed(SystemReason(EIO));
        next += *put;
        offset += static_cast<std::int64_t>(*put);
        length -= *put;
    }
    return {};
}

TFileResult<std::size_t> TExclusiveFile::CopyFrom(TExclusiveFile&, std::size_t)
{
    return Failed("not copied inside the system here"); // Read and Write do the copy
}

TFileResult<void> TExclusiveFile::Write(const void* data, std::size_t length)
{
    if (!stream_ && !waits_) {
        TFileResult<void> written = WriteAt(position_, data, length);
        if (written)
            position_ += static_cast<std::int64_t>(length);
        return written;
    }
    auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
        DWORD put = 0;
        std::optional<TWaitingCall> waiting;
        if (!MayProceed(waits_, waiting))
            return Failed(Aborted());
        if (!::WriteFile(Native(handle_), next, want, &put, nullptr))
            return Failed();
        // A call that succeeded without writing leaves no error code of its own.
        if (put == 0)
            return Failed(SystemReason(EIO));
        next += put;
        length -= put;
    }
    return {};
}

// WriteFileGather wants whole unbuffered pages, so the pieces go one by one.
TFileResult<void> TExclusiveFile::Write(const TPiece* pieces, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        TFileResult<void> written = Write(pieces[i].data, pieces[i].length);
        if (!written)
            return written;
    }
    return {};
}

TOutputEnd TExclusiveFile::Discard()
{
    // The handle names the very file that was created, so no name has to be looked up again.
    if (stream_)
        return {TOutputFate::Incomplete, {}};
    return EmptyAndRemove(Native(handle_));
}

TFileResult<void> TExclusiveFile::Close()
{
    if (handle_ == NoHandle)
        return {};
    if (::CloseHandle(Native(std::exchange(handle_, NoHandle))))
        return {};
    return Failed();
}

TFileResult<void> TExclusiveFile::CloseOrDiscard()
{
    if (handle_ == NoHandle)
        return {};
    // A second handle keeps the file within reach, so that it can still be discarded when
    // closing reports an error.
    const HANDLE process = ::GetCurrentProcess();
    HANDLE spare = nullptr;
    if (stream_ || !::DuplicateHandle(process, Native(handle_), process, &spare, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS))
        spare = nullptr;
    const std::string spareReason = spare == nullptr && !stream_ ? SystemReason() : std::string();
    TFileResult<void> closed = Close();
    TFileFailure failure = closed ? TFileFailure{} : closed.Failure();
    if (!closed) {
        failure.output = spare != nullptr ? EmptyAndRemove(spare)
                         : stream_        ? TOutputEnd{TOutputFate::Incomplete, {}}
                                          : TOutputEnd{TOutputFate::NotEmptied, spareReason};
    }
    if (spare != nullptr)
        ::CloseHandle(spare);
    if (!closed)
        return failure;
    return closed;
}
