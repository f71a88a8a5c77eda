/*
 * Searches for a byte pair 64 positions a round with AVX2 on x86, leaving the end of the range to
 * the SSE2 path; elsewhere it offers no such path.
 */
#include "patch/BracketPaths.h"

#ifdef VELMORIA_X86
#include <immintrin.h>
#endif

namespace BracketPaths {

#ifdef VELMORIA_X86

namespace {

__attribute__((target("avx2"))) const std::uint8_t*
FindAvx2(const TBytePair& pair, const std::uint8_t* p, const std::uint8_t* end)
{
    const __m256i first = _mm256_set1_epi8(static_cast<char>(pair.first));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(pair.second));
    // Both 64-byte loads, at p and at p + distance, must stay before `end`: with distance 1, a
    // round needs 65 bytes left.
    for (; end - p > static_cast<std::ptrdiff_t>(63 + pair.distance); p += 64) {
        const auto* v = reinterpret_cast<const __m256i*>(p);
        const auto* w = reinterpret_cast<const __m256i*>(p + pair.distance);
        const __m256i low = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(v), first),
                                             _mm256_cmpeq_epi8(_mm256_loadu_si256(w), second));
        const __m256i high = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(v + 1), first),
                                              _mm256_cmpeq_epi8(_mm256_loadu_si256(w + 1), second));
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)))
            continue;
        // Bit i stands for p + i: a pair at p + 40 is bit 8 of `high`, so 40 zeros trail. The test
        // above rules out a zero mask, whose count is undefined.
        const std::uint64_t mask =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
                << 32;
        return p + __builtin_ctzll(mask);
    }
    return FindSse2(pair, p, end);
}

} // namespace

// Non-null says nothing of the processor; ScanPathAvailable checks that separately.
TFind Avx2Find() { return FindAvx2; }

#else

TFind Avx2Find() { return nullptr; }

#endif

} // namespace BracketPaths
