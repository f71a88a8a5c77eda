#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TExclusiveFile;

// The bytes of `file` at `offset`, as many as there are up to `length` (fewer only at its end),
// read at the offset without moving the file's position. A failure raises EPatchError.
std::string BytesAt(TExclusiveFile& file, std::int64_t offset, std::size_t length);
