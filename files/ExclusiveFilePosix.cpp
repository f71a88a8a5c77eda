#include "files/ExclusiveFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "files/FailureReason.h"
#include "files/Interruption.h"

// O_NONBLOCK keeps open() from waiting (on a FIFO without a writer, say); it is cleared once the
// file is open so that writes to a pipe or device behave as usual. LOCK_NB and F_OFD_SETLK make
// a file held elsewhere fail at once.

namespace {

// Besides the flock(2) lock, which other copies of this program see, a regular file gets an
// open-file-description record lock, which programs using lockf(3) or fcntl(2) see too: a read
// lock on an input, a write lock on an output. Both are advisory. A system without such locks
// (ENOLCK, EINVAL) keeps the flock hold alone.
bool TakeRecordLock(int fd, bool forWriting)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    struct flock lock {};
    lock.l_type = forWriting ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET; // l_start = l_len = 0: the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

bool Stat(int fd, struct stat& st) { return ::fstat(fd, &st) == 0; }

// True when both descriptors are open on the same regular file.
bool SameFile(int a, int b)
{
    struct stat sa, sb;
    return Stat(a, sa) && Stat(b, sb) && S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

constexpr const char* SameAsInput = "the same file as the input";

// Opens and holds `path`. `input`, if not -1, is the run's input, named as the reason when it is
// what holds the file.
int OpenHeld(const std::string& path, int flags, int input = -1)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        RecordSystemFailure();
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        !TakeRecordLock(fd, (flags & O_ACCMODE) != O_RDONLY)) {
        if (errno != EWOULDBLOCK && errno != EAGAIN && errno != EACCES)
            RecordSystemFailure();
        else
            RecordFailure(input >= 0 && SameFile(fd, input) ? SameAsInput : HeldElsewhere);
        ::close(fd);
        return -1;
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        RecordSystemFailure();
        ::close(fd);
        return -1;
    }
    return fd;
}

// A descriptor of our own for a standard stream, so that closing it leaves the stream open.
int DuplicateStream(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// True when the name still names the file open as `fd` (not a link to it, not a newer file).
bool NamesFile(const std::string& path, const struct stat& held)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

// Empties the regular file open as `fd`, then removes `path` while it still names that file.
// Emptying first leaves nothing behind under a second hard link, nor through a symbolic link.
void EmptyAndRemove(int fd, const std::string& path)
{
    struct stat held;
    if (!Stat(fd, held) || !S_ISREG(held.st_mode))
        return;
    [[maybe_unused]] const int ignored = ::ftruncate(fd, 0); // nothing more to try
    if (NamesFile(path, held))
        ::unlink(path.c_str());
}

// Empties the file; false with errno set on a failure. Freeing a large file's pages takes a
// while (a quarter of a second for 1 GiB here), and longer when some are still being written
// back, which a caller that must keep answering cannot wait for: the call then runs on a thread
// of its own, which takes no signals, while `meanwhile` runs every few milliseconds.
bool Empty(int fd, std::int64_t size, const std::function<void()>& meanwhile)
{
    constexpr std::int64_t Small = 16 << 20; // a few milliseconds' work
    if (!meanwhile || size < Small)
        return ::ftruncate(fd, 0) == 0;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int error = 0;
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread aside([&] {
        const int result = ::ftruncate(fd, 0) == 0 ? 0 : errno;
        std::lock_guard lock(mutex);
        error = result;
        done = true;
        finished.notify_one();
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    try {
        for (;;) {
            meanwhile();
            std::unique_lock lock(mutex);
            if (finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; }))
                break;
        }
    } catch (...) {
        aside.join();
        throw;
    }
    aside.join();
    errno = error;
    return error == 0;
}

} // namespace

std::optional<TExclusiveFile> TExclusiveFile::OpenForReading(const std::string& path)
{
    const int fd = OpenHeld(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    TExclusiveFile file(fd);
    struct stat st;
    if (!Stat(fd, st) || !S_ISREG(st.st_mode)) {
        RecordFailure(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return std::nullopt;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

std::optional<TExclusiveFile>
TExclusiveFile::CreateForWriting(const std::string& path,
                                 const std::function<void()>& whileEmptying,
                                 const TExclusiveFile* input)
{
    // A FIFO is opened for writing only: opened for reading too, the program would be its own
    // reader, and its writes would fill the pipe and wait for ever, or be lost.
    struct stat st;
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    // No O_TRUNC: the file must be held before it is emptied.
    const int fd = OpenHeld(path, fifo ? O_WRONLY : O_RDWR | O_CREAT,
                            input != nullptr ? static_cast<int>(input->handle_) : -1);
    if (fd < 0) {
        // A FIFO that nobody reads refuses a writer that would not wait.
        if (fifo && errno == ENXIO)
            RecordFailure("nothing reads from it");
        return std::nullopt;
    }
    TExclusiveFile file(fd);
    if (!Stat(fd, st)) {
        RecordSystemFailure();
        return std::nullopt;
    }
    if (S_ISFIFO(st.st_mode) != fifo) { // replaced in between
        RecordFailure("the file was replaced while it was opened");
        return std::nullopt;
    }
    if (input != nullptr && file.SameFileAs(*input)) {
        RecordFailure(SameAsInput);
        return std::nullopt;
    }
    // An empty file is left alone: on ext4, emptying a file marks it to be written back in full
    // when it is closed, which a new output does not need.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        if (!Empty(fd, st.st_size, whileEmptying)) {
            RecordSystemFailure();
            return std::nullopt;
        }
        file.writeBack_.emptied = true;
    }
    return file;
}

std::optional<TExclusiveFile> TExclusiveFile::StandardInput()
{
    const int fd = DuplicateStream(STDIN_FILENO);
    if (fd < 0)
        RecordSystemFailure();
    return fd < 0 ? std::nullopt : std::optional(TExclusiveFile(fd, true));
}

std::optional<TExclusiveFile> TExclusiveFile::StandardOutput()
{
    const int fd = DuplicateStream(STDOUT_FILENO);
    if (fd < 0)
        RecordSystemFailure();
    return fd < 0 ? std::nullopt : std::optional(TExclusiveFile(fd, true));
}

bool TExclusiveFile::SameFileAs(const TExclusiveFile& other) const
{
    return SameFile(static_cast<int>(handle_), static_cast<int>(other.handle_));
}

bool TExclusiveFile::IsRegularFile() const
{
    struct stat st;
    return !stream_ && ::fstat(static_cast<int>(handle_), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::int64_t> TExclusiveFile::Size() const
{
    struct stat st;
    if (!Stat(static_cast<int>(handle_), st)) {
        RecordSystemFailure();
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::size_t> TExclusiveFile::Read(void* buffer, std::size_t length)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, length);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR || InterruptSignal() != 0) {
            RecordSystemFailure();
            return std::nullopt;
        }
    }
}

std::optional<std::size_t> TExclusiveFile::ReadAt(std::int64_t offset, void* buffer,
                                                  std::size_t length)
{
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), buffer, length, offset);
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
        if (put < 0 && errno == EINTR && InterruptSignal() == 0)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            RecordSystemFailure();
            return false;
        }
        next += put;
        length -= static_cast<std::size_t>(put);
        Written(put);
    }
    return true;
}

std::optional<std::size_t> TExclusiveFile::CopyFrom(TExclusiveFile& input, std::size_t length)
{
#ifdef __linux__
    for (;;) {
        const ssize_t copied = ::copy_file_range(static_cast<int>(input.handle_), nullptr,
                                                 static_cast<int>(handle_), nullptr, length, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return std::nullopt;
        Written(copied);
        return static_cast<std::size_t>(copied);
    }
#else
    (void)input, (void)length;
    return std::nullopt;
#endif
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
        if (put < 0) {
            if (errno != EINTR || InterruptSignal() != 0) {
                RecordSystemFailure();
                return false;
            }
            put = 0;
        }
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

void TExclusiveFile::Written(std::int64_t count)
{
    TWriteBack& w = writeBack_;
    w.written += count;
#ifdef __linux__
    // ext4 and XFS start writing an emptied file back in full when it is closed, which holds up
    // the caller for a long time with a large file. Starting the write-back as the file grows
    // spreads that work over the copy.
    constexpr std::int64_t WriteBackStep = 16 << 20;
    if (w.emptied && w.written - w.started >= WriteBackStep) {
        ::sync_file_range(static_cast<int>(handle_), w.started, w.written - w.started,
                          SYNC_FILE_RANGE_WRITE);
        w.started = w.written;
    }
#endif
}

void TExclusiveFile::Discard(const std::string& path)
{
    if (!stream_)
        EmptyAndRemove(static_cast<int>(handle_), path);
}

bool TExclusiveFile::Close()
{
    if (handle_ == NoHandle)
        return true;
    const int fd = static_cast<int>(std::exchange(handle_, NoHandle));
    if (::close(fd) == 0)
        return true;
    RecordSystemFailure();
    return false;
}

bool TExclusiveFile::CloseOrDiscard(const std::string& path)
{
    if (handle_ == NoHandle)
        return true;
    // NFS and FUSE report write errors that they deferred when the file is closed. A second
    // descriptor keeps the file within reach, so that such an output can still be discarded.
    const int spare = stream_ ? -1 : ::fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 3);
    const bool closed = Close();
    if (spare >= 0) {
        if (!closed)
            EmptyAndRemove(spare, path);
        ::close(spare);
    }
    return closed;
}
