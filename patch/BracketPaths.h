#pragma once

#include <cstdint>

#include "patch/BracketScan.h"

#if defined(__x86_64__) || defined(__i386__)
#define VELMORIA_X86 1
#endif

// The ways that FindPair looks, for BracketScan.cpp and the platform's file beside it. Each takes
// the first position of `pair` in [p, end), as FindPair does.
namespace BracketPaths {

using TFind = const std::uint8_t* (*)(const TBytePair&, const std::uint8_t*, const std::uint8_t*);

const std::uint8_t* FindBytes(const TBytePair& pair, const std::uint8_t* p,
                              const std::uint8_t* end);
#ifdef VELMORIA_X86
const std::uint8_t* FindSse2(const TBytePair& pair, const std::uint8_t* p, const std::uint8_t* end);
#endif

// The AVX2 path, where this platform's build has one (BracketScanPosix.cpp, on x86); null where
// it has none (BracketScanWindows.cpp).
TFind Avx2Find();

} // namespace BracketPaths
