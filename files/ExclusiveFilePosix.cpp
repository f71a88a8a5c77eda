#include "files/ExclusiveFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "files/BlockedSignals.h"
#include "files/InterruptWait.h"
#include "files/Interruption.h"

// O_NONBLOCK keeps open() from waiting (on a FIFO without a writer, say); it is cleared once the
// file is open so that writes to a pipe or device behave as usual. LOCK_NB and F_OFD_SETLK make
// a file held elsewhere fail at once.

namespace {

// Besides the flock(2) lock, which other copies of this program see, a regular file gets an
// open-file-description record lock, which programs using lockf(3) or fcntl(2) see too: a read
// lock on an input, a write lock on an output. Both are advisory. A system without such locks
// (ENOLCK, EINVAL, or no F_OFD_SETLK at all, as on FreeBSD) keeps the flock hold alone.
bool TakeRecordLock(int fd, bool forWriting)
{
#ifdef F_OFD_SETLK
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    struct flock lock {};
    lock.l_type = forWriting ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET; // l_start = l_len = 0: the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
#else
    (void)fd, (void)forWriting;
    return true;
#endif
}

bool Stat(int fd, struct stat& st) { return ::fstat(fd, &st) == 0; }

// True when both descriptors are open on the same regular file.
bool SameFile(int a, int b)
{
    struct stat sa, sb;
    return Stat(a, sa) && Stat(b, sb) && S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A held descriptor, or why there is none.
struct THeld {
    int fd = -1;
    int error = 0;      // errno of the failure
    std::string reason; // in words
};

// True when the name still names the file open as `fd` (not a link to it, not a newer file).
bool NamesFile(const std::string& path, const struct stat& held)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

// Removes `path` while it names the file open as `fd`, which this program has just made: a
// failure of its own to take it over must not leave an empty file behind under the output's name.
void RemoveMade(int fd, const std::string& path)
{
    struct stat made;
    if (Stat(fd, made) && NamesFile(path, made))
        ::unlink(path.c_str());
}

// The failure to hold `fd` (closed here), with `reason`; a file that the open made is removed.
THeld NotHeld(int fd, std::string reason, const std::string& path = {}, bool made = false)
{
    const int error = errno;
    if (fd >= 0 && made)
        RemoveMade(fd, path);
    if (fd >= 0)
        ::close(fd);
    return {-1, error, std::move(reason)};
}

// Opens and holds `path`. `input`, if not -1, is the run's input, named as the reason when it is
// what holds the file. With O_CREAT, a file that the open makes is removed again when it cannot
// be held for a failure of its own; but not when another program holds it: that one opened the
// name the moment it was made and took the hold first, so the file is its output now. `made`
// tells whether the open made the file.
THeld OpenHeld(const std::string& path, int flags, int input = -1, bool* made = nullptr)
{
    const int mode = flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // A name that is free is made with O_EXCL, so that this program knows the file for its own.
    bool ours = (flags & O_CREAT) != 0;
    int fd = ::open(path.c_str(), ours ? mode | O_EXCL : mode, 0666);
    if (fd < 0 && ours && (flags & O_EXCL) == 0 && errno == EEXIST) {
        ours = false;
        fd = ::open(path.c_str(), mode, 0666);
    }
    if (made != nullptr)
        *made = fd >= 0 && ours;
    if (fd < 0)
        return NotHeld(fd, SystemReason());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        !TakeRecordLock(fd, (flags & O_ACCMODE) != O_RDONLY)) {
        if (errno != EWOULDBLOCK && errno != EAGAIN && errno != EACCES)
            return NotHeld(fd, SystemReason(), path, ours);
        return NotHeld(fd, input >= 0 && SameFile(fd, input) ? SameAsInput : HeldElsewhere);
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return NotHeld(fd, SystemReason(), path, ours);
    return {fd, 0, {}};
}

// Waits until `fd` is ready for `events`; false, with errno EINTR, once the program is asked to
// stop. A request that came just before the wait ends it at once: the signal handler has made
// the wait descriptor readable.
bool WaitReady(int fd, short events)
{
    const int wake = InterruptWaitDescriptor();
    if (wake < 0)
        return true;
    pollfd both[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    for (;;) {
        if (InterruptSignal() != 0) {
            errno = EINTR;
            return false;
        }
        if (::poll(both, 2, -1) > 0 && both[1].revents == 0)
            return true; // ready, or an error that the read or write itself then tells
    }
}

// A descriptor of our own for a standard stream, so that closing it leaves the stream open.
int DuplicateStream(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// Empties the regular file open as `fd`, then removes `path` while it still names that file.
// Emptying first leaves nothing behind under a second hard link, nor through a symbolic link.
// False for a file that is not a regular one, which is left as it is.
TOutputEnd EmptyAndRemove(int fd, const std::string& path)
{
    struct stat held;
    if (!Stat(fd, held))
        return {TOutputFate::NotEmptied, SystemReason()};
    if (!S_ISREG(held.st_mode))
        return {TOutputFate::Incomplete, {}};
    if (::ftruncate(fd, 0) != 0)
        return {TOutputFate::NotEmptied, SystemReason()};
    if (!NamesFile(path, held)) // a symbolic link to it, or a name given to another file since
        return {TOutputFate::Emptied, {}};
    if (::unlink(path.c_str()) != 0)
        return {TOutputFate::Emptied, SystemReason()};
    return {TOutputFate::Removed, {}};
}

// Empties the file; false with errno set on a failure. Freeing a large file's pages takes a
// while (bench/README.md), and longer when some are still being written back, which a caller
// that must keep answering cannot wait for: the call then runs on a thread of its own, which
// takes no signals, while `meanwhile` runs every few milliseconds.
bool Empty(int fd, std::int64_t size, const std::function<void()>& meanwhile)
{
    constexpr std::int64_t Small = 16 << 20; // a few milliseconds' work
    if (!meanwhile || size < Small)
        return ::ftruncate(fd, 0) == 0;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int error = 0;
    std::thread aside;
    try {
        TBlockedSignals blocked;
        aside = std::thread([&] {
            const int result = ::ftruncate(fd, 0) == 0 ? 0 : errno;
            std::lock_guard lock(mutex);
            error = result;
            done = true;
            finished.notify_one();
        });
    } catch (const std::system_error&) { // no thread to be had: empty it here
        return ::ftruncate(fd, 0) == 0;
    }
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

TFileResult<TExclusiveFile> TExclusiveFile::OpenForReading(const std::string& path)
{
    const THeld held = OpenHeld(path, O_RDONLY);
    if (held.fd < 0)
        return TFileFailure{TFileStep::Open, path, held.reason};
    TExclusiveFile file(held.fd, path, TFileStep::Read);
    struct stat st;
    if (!Stat(held.fd, st))
        return TFileFailure{TFileStep::Open, path, SystemReason()};
    if (!S_ISREG(st.st_mode))
        return TFileFailure{TFileStep::Open, path,
                            S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "not a regular file"};
    ::posix_fadvise(held.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

TFileResult<TExclusiveFile>
TExclusiveFile::CreateForWriting(const std::string& path,
                                 const std::function<void()>& whileEmptying,
                                 const TExclusiveFile* input)
{
    // A FIFO is opened for writing only: opened for reading too, the program would be its own
    // reader, and its writes would fill the pipe and wait for ever, or be lost.
    struct stat st;
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    // No O_TRUNC: the file must be held before it is emptied.
    bool made = false;
    const THeld held = OpenHeld(path, fifo ? O_WRONLY : O_RDWR | O_CREAT,
                                input != nullptr ? static_cast<int>(input->handle_) : -1, &made);
    // A file made here and not handed on is removed, so that the failure leaves the name as it
    // was.
    auto failed = [&](std::string reason) {
        if (held.fd >= 0 && made)
            RemoveMade(held.fd, path);
        return TFileFailure{TFileStep::Create, path, std::move(reason)};
    };
    if (held.fd < 0) // a FIFO that nobody reads refuses a writer that would not wait
        return failed(fifo && held.error == ENXIO ? NoReader : held.reason);
    TExclusiveFile file(held.fd, path, TFileStep::Write);
    if (!Stat(held.fd, st))
        return failed(SystemReason());
    if (S_ISFIFO(st.st_mode) != fifo) // replaced in between
        return failed("the file was replaced while it was opened");
    if (input != nullptr && file.SameFileAs(*input))
        return failed(SameAsInput);
    file.waits_ = !S_ISREG(st.st_mode);
    // An empty file is left alone: on ext4, emptying a file marks it to be written back in full
    // when it is closed, which a new output does not need.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        if (!Empty(held.fd, st.st_size, whileEmptying))
            return failed(SystemReason());
        file.writeBack_.emptied = true;
    }
    return file;
}

TFileResult<TExclusiveFile> TExclusiveFile::CreateNew(const std::string& path)
{
    // O_EXCL fails on any name that is taken, a symbolic link included, even a dangling one.
    const THeld held = OpenHeld(path, O_RDWR | O_CREAT | O_EXCL);
    if (held.fd < 0)
        return TFileFailure{TFileStep::Create, path,
                            held.error == EEXIST ? AlreadyExists : held.reason};
    return TExclusiveFile(held.fd, path, TFileStep::Write);
}

TFileResult<TExclusiveFile> TExclusiveFile::Stdin()
{
    const int fd = DuplicateStream(STDIN_FILENO);
    if (fd < 0)
        return TFileFailure{TFileStep::Open, StdinName, SystemReason()};
    TExclusiveFile file(fd, StdinName, TFileStep::Read, true);
    file.waits_ = true;
    return file;
}

TFileResult<TExclusiveFile> TExclusiveFile::Stdout(const TExclusiveFile* input)
{
    const int fd = DuplicateStream(STDOUT_FILENO);
    if (fd < 0)
        return TFileFailure{TFileStep::Create, StdoutName, SystemReason()};
    TExclusiveFile file(fd, StdoutName, TFileStep::Write, true);
    if (input != nullptr && file.SameFileAs(*input))
        return TFileFailure{TFileStep::Create, StdoutName, SameAsInput};
    file.waits_ = true;
    return file;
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

TFileResult<std::int64_t> TExclusiveFile::Size() const
{
    struct stat st;
    if (!Stat(static_cast<int>(handle_), st))
        return Failed();
    return static_cast<std::int64_t>(st.st_size);
}

TFileResult<std::size_t> TExclusiveFile::Read(void* buffer, std::size_t length)
{
    const int fd = static_cast<int>(handle_);
    for (;;) {
        if (waits_ && !WaitReady(fd, POLLIN))
            return Failed();
        const ssize_t got = ::read(fd, buffer, length);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR || InterruptSignal() != 0)
            return Failed();
    }
}

TFileResult<std::size_t> TExclusiveFile::ReadAt(std::int64_t offset, void* buffer,
                                                std::size_t length)
{
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), buffer, length, offset);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return Failed();
    }
}

TFileResult<void> TExclusiveFile::WriteAt(std::int64_t offset, const void* data, std::size_t length)
{
    auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t put = ::pwrite(static_cast<int>(handle_), next, length, offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return Failed(put == 0 ? SystemReason(EIO) : SystemReason());
        next += put;
        offset += put;
        length -= static_cast<std::size_t>(put);
    }
    return {};
}

TFileResult<void> TExclusiveFile::Write(const void* data, std::size_t length)
{
    const int fd = static_cast<int>(handle_);
    auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        if (waits_ && !WaitReady(fd, POLLOUT))
            return Failed();
        const ssize_t put = ::write(fd, next, length);
        if (put < 0 && errno == EINTR && InterruptSignal() == 0)
            continue;
        if (put <= 0)
            return Failed(put == 0 ? SystemReason(EIO) : SystemReason());
        next += put;
        length -= static_cast<std::size_t>(put);
        Written(put);
    }
    return {};
}

TFileResult<std::size_t> TExclusiveFile::CopyFrom(TExclusiveFile& input, std::size_t length)
{
#ifdef __linux__
    for (;;) {
        const ssize_t copied = ::copy_file_range(static_cast<int>(input.handle_), nullptr,
                                                 static_cast<int>(handle_), nullptr, length, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return Failed();
        Written(copied);
        return static_cast<std::size_t>(copied);
    }
#else
    (void)input, (void)length;
    return Failed("not copied inside the system here");
#endif
}

TFileResult<void> TExclusiveFile::Write(const TPiece* pieces, std::size_t count)
{
    constexpr std::size_t Batch = 1024; // IOV_MAX on Linux
    const int fd = static_cast<int>(handle_);
    iovec vectors[Batch];
    while (count > 0) {
        const std::size_t n = std::min(count, Batch);
        std::size_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            vectors[i] = {const_cast<void*>(pieces[i].data), pieces[i].length};
            total += pieces[i].length;
        }
        if (waits_ && !WaitReady(fd, POLLOUT))
            return Failed();
        ssize_t put = ::writev(fd, vectors, static_cast<int>(n));
        if (put < 0) {
            if (errno != EINTR || InterruptSignal() != 0)
                return Failed();
            put = 0;
        }
        Written(put);
        if (static_cast<std::size_t>(put) < total) { // cut short: the rest one piece at a time
            std::size_t skip = static_cast<std::size_t>(put);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t done = std::min(skip, pieces[i].length);
                skip -= done;
                TFileResult<void> rest =
                    Write(static_cast<const unsigned char*>(pieces[i].data) + done,
                          pieces[i].length - done);
                if (!rest)
                    return rest;
            }
        }
        pieces += n;
        count -= n;
    }
    return {};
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

TOutputEnd TExclusiveFile::Discard()
{
    if (stream_)
        return {TOutputFate::Incomplete, {}};
    return EmptyAndRemove(static_cast<int>(handle_), name_);
}

TFileResult<void> TExclusiveFile::Close()
{
    if (handle_ == NoHandle)
        return {};
    const int fd = static_cast<int>(std::exchange(handle_, NoHandle));
    if (::close(fd) == 0)
        return {};
    return Failed();
}

TFileResult<void> TExclusiveFile::CloseOrDiscard()
{
    if (handle_ == NoHandle)
        return {};
    // NFS and FUSE report write errors that they deferred when the file is closed. A second
    // descriptor keeps the file within reach, so that such an output can still be discarded.
    const int spare = stream_ ? -1 : ::fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 3);
    const std::string spareReason = spare < 0 && !stream_ ? SystemReason() : std::string();
    TFileResult<void> closed = Close();
    TFileFailure failure = closed ? TFileFailure{} : closed.Failure();
    if (!closed) {
        failure.output = spare >= 0 ? EmptyAndRemove(spare, name_)
                         : stream_  ? TOutputEnd{TOutputFate::Incomplete, {}}
                                    : TOutputEnd{TOutputFate::NotEmptied, spareReason};
    }
    if (spare >= 0)
        ::close(spare);
    if (!closed)
        return failure;
    return closed;
}
