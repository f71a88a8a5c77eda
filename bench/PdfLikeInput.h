#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PDF-like bytes for the benchmarks: mostly compressed-looking noise with an object dictionary
// every 4 KiB, and a trigger about every 300 KiB, so that a gibibyte holds a few thousand.
std::vector<std::uint8_t> PdfLikeBytes(std::size_t size, std::uint32_t seed);

// Writes `size` PDF-like bytes to `path`, a piece at a time.
void WritePdfLikeFile(const std::string& path, std::int64_t size);
