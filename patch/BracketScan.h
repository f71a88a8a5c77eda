#pragma once

#include <cstdint>

// The search for "<<", the two bytes that end every trigger: the inner loop of the block form of
// the rule. Vector code where the processor has it, chosen once at run time; every way gives
// the very same answer.
enum class TScanPath {
    Bytes, // memchr for "<", then a look at the next byte: any processor
    Sse2,  // 16 bytes at a time
    Avx2,  // 32 bytes at a time
};

// The first "<<" that lies wholly in [begin, end): a pointer to its first "<", or `end`.
const std::uint8_t* FindBrackets(const std::uint8_t* begin, const std::uint8_t* end);

// The same through the given path, which must be available; for tests and benchmarks.
const std::uint8_t* FindBrackets(TScanPath path, const std::uint8_t* begin,
                                 const std::uint8_t* end);

// True when this processor (and build) can take the path.
bool ScanPathAvailable(TScanPath path);

// The path that FindBrackets takes: the widest available.
TScanPath ChosenScanPath();
