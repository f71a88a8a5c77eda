#include "files/ExclusiveFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

// O_NONBLOCK keeps open() from waiting (on a FIFO without a writer, say); it is cleared once the
// file is open so that writes to a pipe or device behave as usual. LOCK_NB makes a file held
// elsewhere fail at once.

namespace {

int OpenHeld(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A descriptor of our own for a standard stream, so that closing it leaves the stream open.
int DuplicateStream(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

bool IsRegular(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::optional<TExclusiveFile> TExclusiveFile::OpenForReading(const std::string& path)
{
    const int fd = OpenHeld(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    TExclusiveFile file(fd);
    if (!IsRegular(fd))
        return std::nullopt;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

std::optional<TExclusiveFile>
TExclusiveFile::CreateForWriting(const std::string& path,
                                 const std::function<void()>& whileEmptying)
{
    // No O_TRUNC: the file must be held before it is emptied.
    const int fd = OpenHeld(path, O_RDWR | O_CREAT);
    if (fd < 0)
        return std::nullopt;
    TExclusiveFile file(fd);
    // An empty file is left alone: on ext4, emptying a file marks it to be written back in full
    // when it is closed, which a new output does not need.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        // Freeing a large file's pages takes a while, so it is done from the end in slices.
        constexpr off_t Slice = 32 << 20;
        for (off_t size = st.st_size; size > 0;) {
            size = size > Slice ? size - Slice : 0;
            if (::ftruncate(fd, size) != 0)
                return std::nullopt;
            if (size > 0 && whileEmptying)
                whileEmptying();
        }
        file.writeBack_.emptied = true;
    }
    return file;
}

std::optional<TExclusiveFile> TExclusiveFile::StandardInput()
{
    const int fd = DuplicateStream(STDIN_FILENO);
    return fd < 0 ? std::nullopt : std::optional(TExclusiveFile(fd, true));
}

std::optional<TExclusiveFile> TExclusiveFile::StandardOutput()
{
    const int fd = DuplicateStream(STDOUT_FILENO);
    return fd < 0 ? std::nullopt : std::optional(TExclusiveFile(fd, true));
}

std::optional<std::int64_t> TExclusiveFile::Size() const
{
    struct stat st;
    if (::fstat(static_cast<int>(handle_), &st) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::size_t> TExclusiveFile::Read(void* buffer, std::size_t length)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, length);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return std::nullopt;
    }
}

bool TExclusiveFile::Write(const void* data, std::size_t length)
{
    auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t put = ::write(static_cast<int>(handle_), next, length);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        next += put;
        length -= static_cast<std::size_t>(put);
        Written(put);
    }
    return true;
}

bool TExclusiveFile::Write(const TPiece* pieces, std::size_t count)
{
    constexpr std::size_t Batch = 1024; // IOV_MAX on Linux
    iovec vectors[Batch];
    while (count > 0) {
        const std::size_t n = std::min(count, Batch);
        std::size_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            vectors[i] = {const_cast<void*>(pieces[i].data), pieces[i].length};
            total += pieces[i].length;
        }
        ssize_t put = ::writev(static_cast<int>(handle_), vectors, static_cast<int>(n));
        if (put < 0 && errno != EINTR)
            return false;
        put = std::max<ssize_t>(put, 0);
        Written(put);
        if (static_cast<std::size_t>(put) < total) { // cut short: the rest one piece at a time
            std::size_t skip = static_cast<std::size_t>(put);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t done = std::min(skip, pieces[i].length);
                skip -= done;
                if (!Write(static_cast<const unsigned char*>(pieces[i].data) + done,
                           pieces[i].length - done))
                    return false;
            }
        }
        pieces += n;
        count -= n;
    }
    return true;
}

void TExclusiveFile::Written(std::int64_t length)
{
    writeBack_.written += length;
#ifdef __linux__
    // ext4 and XFS start writing an emptied file back in full when it is closed, which holds up
    // the caller for a long time with a large file. Starting the write-back as the file grows
    // spreads that work over the copy.
    constexpr std::int64_t WriteBackStep = 16 << 20;
    TWriteBack& w = writeBack_;
    if (w.emptied && w.written - w.started >= WriteBackStep) {
        ::sync_file_range(static_cast<int>(handle_), w.started, w.written - w.started,
                          SYNC_FILE_RANGE_WRITE);
        w.started = w.written;
    }
#endif
}

void TExclusiveFile::Discard(const std::string& path)
{
    const int fd = static_cast<int>(handle_);
    struct stat held;
    if (stream_ || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode))
        return;
    // Remove the name only while it still names this file; through a symbolic link, or when the
    // name is gone, emptying the file is all that can be done.
    struct stat named;
    const bool removed = ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                         named.st_ino == held.st_ino && ::unlink(path.c_str()) == 0;
    if (!removed) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd, 0); // nothing more to try
    }
}

bool TExclusiveFile::Close()
{
    if (handle_ == NoHandle)
        return true;
    const int fd = static_cast<int>(std::exchange(handle_, NoHandle));
    return ::close(fd) == 0;
}
