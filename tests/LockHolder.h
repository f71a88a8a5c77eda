#pragma once

#include <string>

#include <sys/types.h>

// A second process that holds a file through the file layer, as another copy of the program
// would, until this object is destroyed.
class TLockHolder {
public:
    explicit TLockHolder(const std::string& path);
    ~TLockHolder();
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;

private:
    void Release();

    pid_t child_ = -1;
    int release_ = -1; // closing it lets the child end
};
