#pragma once

#include <cstdint>

#include <sys/resource.h>

// While it lives, a write that would make a regular file larger than `bytes` fails with EFBIG
// ("File too large"): a disk that fills up, for the files of this process only, on any file
// system, and for the writes of every thread.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::int64_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit before_;
    void (*handler_)(int);
};
