/*
 * Forks a child that takes the file and answers 'y' or 'n' through one pipe; the constructor waits
 * for that byte, so the file is already held when it returns. The child then waits on the second
 * pipe, which carries no data: Release closes the writing end, the child's read ends, and its exit
 * frees the file.
 */
#include "tests/LockHolder.h"

#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/ExclusiveFile.h"

TLockHolder::TLockHolder(const std::string& path, TKind kind)
{
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ < 0)
        throw std::runtime_error("fork");
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        std::optional<TExclusiveFile> held; // held until the child ends
        bool holding = false;
        if (kind == TKind::Program) {
            TFileResult<TExclusiveFile> opened = TExclusiveFile::OpenForReading(path);
            holding = static_cast<bool>(opened);
            if (opened)
                held.emplace(std::move(*opened));
        } else {
            const int fd = ::open(path.c_str(), O_RDWR);
            holding = fd >= 0 && ::lockf(fd, F_TLOCK, 0) == 0;
        }
        const char answer = holding ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1)
            ::_exit(1);
        char ignored;
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 'n';
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (!told || answer != 'y') {
        // A constructor that throws gets no destructor call, so the child is ended and reaped
        // here.
        Release();
        throw std::runtime_error("the second process could not hold " + path);
    }
}

TLockHolder::~TLockHolder() { Release(); }

void TLockHolder::Release()
{
    if (release_ >= 0)
        ::close(release_);
    release_ = -1;
    // Waiting comes after the close, since the child ends only then.
    if (child_ > 0)
        ::waitpid(child_, nullptr, 0);
    child_ = -1;
}
