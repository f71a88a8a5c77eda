#include "patch/BracketScan.h"

#include <cstring>
#include <initializer_list>

#include "patch/BracketPaths.h"

#ifdef VELMORIA_X86
#include <immintrin.h>
#endif

// The vector paths compare each vector with the first byte and the vector `distance` bytes on
// with the second, and take the first position where both match. They stop where two vectors and
// the distance no longer fit, and the byte path does the rest.
// The AVX2 path is the platform's (BracketPaths.h).

namespace BracketPaths {

const std::uint8_t* FindBytes(const TBytePair& pair, const std::uint8_t* p, const std::uint8_t* end)
{
    if (end - p <= static_cast<std::ptrdiff_t>(pair.distance))
        return end;
    const std::uint8_t* const last = end - pair.distance; // a first byte needs its second
    for (; p < last; ++p) {
        p = static_cast<const std::uint8_t*>(std::memchr(p, pair.first, last - p));
        if (p == nullptr)
            return end;
        if (p[pair.distance] == pair.second)
            return p;
    }
    return end;
}

#ifdef VELMORIA_X86

__attribute__((target("sse2"))) const std::uint8_t*
FindSse2(const TBytePair& pair, const std::uint8_t* p, const std::uint8_t* end)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(pair.first));
    const __m128i second = _mm_set1_epi8(static_cast<char>(pair.second));
    for (; end - p > static_cast<std::ptrdiff_t>(31 + pair.distance); p += 32) {
        const auto* v = reinterpret_cast<const __m128i*>(p);
        const auto* w = reinterpret_cast<const __m128i*>(p + pair.distance);
        const __m128i low = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(v), first),
                                          _mm_cmpeq_epi8(_mm_loadu_si128(w), second));
        const __m128i high = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(v + 1), first),
                                           _mm_cmpeq_epi8(_mm_loadu_si128(w + 1), second));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(low)) |
                              static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
        if (mask != 0)
            return p + __builtin_ctz(mask);
    }
    return FindBytes(pair, p, end);
}

#endif // VELMORIA_X86

} // namespace BracketPaths

namespace {

using namespace BracketPaths;

constexpr TBytePair Brackets{'<', '<', 1};

TFind Path(TScanPath path)
{
    switch (path) {
#ifdef VELMORIA_X86
    case TScanPath::Sse2:
        return FindSse2;
#endif
    case TScanPath::Avx2:
        if (const TFind avx2 = Avx2Find())
            return avx2;
        break;
    default:
        break;
    }
    return FindBytes;
}

TScanPath Choose()
{
    for (TScanPath path : {TScanPath::Avx2, TScanPath::Sse2}) {
        if (ScanPathAvailable(path))
            return path;
    }
    return TScanPath::Bytes;
}

// Chosen while the program starts, before any thread of its own.
const TScanPath Chosen = Choose();
const TFind ChosenFind = Path(Chosen);

} // namespace

bool ScanPathAvailable(TScanPath path)
{
#ifdef VELMORIA_X86
    __builtin_cpu_init(); // this may run before the library's own initialisation
    switch (path) {
    case TScanPath::Bytes:
        return true;
    case TScanPath::Sse2:
        return __builtin_cpu_supports("sse2");
    case TScanPath::Avx2:
        return Avx2Find() != nullptr && __builtin_cpu_supports("avx2");
    }
    return false;
#else
    return path == TScanPath::Bytes;
#endif
}

TScanPath ChosenScanPath() { return Chosen; }

const std::uint8_t* FindPair(const TBytePair& pair, const std::uint8_t* begin,
                             const std::uint8_t* end)
{
    return ChosenFind(pair, begin, end);
}

const std::uint8_t* FindBrackets(const std::uint8_t* begin, const std::uint8_t* end)
{
    return ChosenFind(Brackets, begin, end);
}

const std::uint8_t* FindPair(TScanPath path, const TBytePair& pair, const std::uint8_t* begin,
                             const std::uint8_t* end)
{
    return Path(path)(pair, begin, end);
}

const std::uint8_t* FindBrackets(TScanPath path, const std::uint8_t* begin, const std::uint8_t* end)
{
    return Path(path)(Brackets, begin, end);
}
