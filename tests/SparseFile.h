#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A file of `size` bytes with `bytes` at `offset` and zeros everywhere else, sparse where the file
// system has sparse files: only `bytes` then take room on disk. Made and read with the system's
// own calls, none of the code under test. Throws when the file cannot be made.
void WriteSparseFile(const std::string& path, std::int64_t size, std::int64_t offset,
                     std::string_view bytes);

// Up to `length` bytes of the file at `offset`: fewer at its end, none when it cannot be read.
std::string ReadFileAt(const std::string& path, std::int64_t offset, std::size_t length);
