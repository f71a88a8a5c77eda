/*
 * Builds repeatable test input: seeded noise overlaid with PDF fragments at fixed steps, held in
 * memory or written to a file piece by piece.
 */
#include "bench/PdfLikeInput.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

std::vector<std::uint8_t> PdfLikeBytes(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    const std::string dictionary = "\n12 0 obj <</Type/Page/Parent 3 0 R>> endobj\n";
    const std::string trigger = "/ViewerPreferences<</FitWindow true>>";
    // The 64-byte margin leaves room for either text. Offsets are multiples of 4096, so the
    // trigger lands on every 75th step: at 0, 307200, 614400.
    for (std::size_t at = 0; at + 64 < size; at += 4096) {
        const std::string& text = (at % (300 * 1024) < 4096) ? trigger : dictionary;
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return bytes;
}

void WritePdfLikeFile(const std::string& path, std::int64_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    constexpr std::int64_t Piece = 64 << 20;
    for (std::int64_t at = 0; at < size; at += Piece) {
        // The last piece may be shorter. Seeds count up from 2, so the noise differs between
        // pieces but repeats from run to run.
        const auto piece = PdfLikeBytes(static_cast<std::size_t>(std::min(Piece, size - at)),
                                        static_cast<std::uint32_t>(at / Piece + 2));
        out.write(reinterpret_cast<const char*>(piece.data()),
                  static_cast<std::streamsize>(piece.size()));
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
