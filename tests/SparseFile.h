#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bytes of a file and where they lie.
struct TFilePiece {
    std::int64_t offset;
    std::string_view bytes;
};

// A file of `size` bytes with `pieces` where they lie and zeros everywhere else, sparse where the
// file system has sparse files: only the pieces then take room on disk. Made and read with the
// system's own calls, none of the code under test. Throws when the file cannot be made.
void WriteSparseFile(const std::string& path, std::int64_t size,
                     const std::vector<TFilePiece>& pieces);

// Up to `length` bytes of the file at `offset`: fewer at its end, none when it cannot be read.
std::string ReadFileAt(const std::string& path, std::int64_t offset, std::size_t length);
