#pragma once

#include <cstddef>
#include <string>

// A digest (SHA-256) of bytes given piece by piece, so that a planned revision can be compared
// with what is read back without keeping a second copy of it.
class TDigest {
public:
    virtual ~TDigest() = default;
    virtual void Add(const char* data, std::size_t length) = 0;
    // The digest of all the pieces together.
    virtual std::string Finish() = 0;
};
