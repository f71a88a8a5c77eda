#pragma once

#include <string>

#include <sys/types.h>

// A second process that holds a file until this object is destroyed: through the file layer, as
// another copy of the program would, or with a POSIX record lock (lockf), as other programs do.
class TLockHolder {
public:
    enum class TKind { Program, RecordLock };
    explicit TLockHolder(const std::string& path, TKind kind = TKind::Program);
    ~TLockHolder();
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;

private:
    void Release();

    pid_t child_ = -1;
    int release_ = -1; // closing it lets the child end
};
