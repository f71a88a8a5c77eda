#pragma once

#include <cstddef>
#include <cstdint>

// The search for two given bytes a fixed distance apart, in vector code where the processor has
// it, chosen once at run time; every way gives the very same answer. Its first use is the inner
// loop of the block form of the rule, the search for "<<", the two bytes that end every trigger;
// the look for "/ViewerPreferences" in other forms searches for its first and last letters.
enum class TScanPath {
    Bytes, // memchr for the first byte, then a look at the second: any processor
    Sse2,  // 16 bytes at a time
    Avx2,  // 32 bytes at a time
};

struct TBytePair {
    std::uint8_t first;
    std::uint8_t second;
    std::size_t distance; // from the first to the second, at least 1
};

// The first position p in [begin, end) with p[0] == pair.first and p[pair.distance] ==
// pair.second, the second byte also before `end`; `end` when there is none.
const std::uint8_t* FindPair(const TBytePair& pair, const std::uint8_t* begin,
                             const std::uint8_t* end);

// The first "<<" that lies wholly in [begin, end): a pointer to its first "<", or `end`.
const std::uint8_t* FindBrackets(const std::uint8_t* begin, const std::uint8_t* end);

// The same through the given path, which must be available; for tests and benchmarks.
const std::uint8_t* FindPair(TScanPath path, const TBytePair& pair, const std::uint8_t* begin,
                             const std::uint8_t* end);
const std::uint8_t* FindBrackets(TScanPath path, const std::uint8_t* begin,
                                 const std::uint8_t* end);

// True when this processor (and build) can take the path.
bool ScanPathAvailable(TScanPath path);

// The path that FindPair takes: the widest available.
TScanPath ChosenScanPath();
