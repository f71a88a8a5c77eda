#pragma once

#include <cstdint>
#include <optional>
#include <string>

class TExclusiveFile;

// Where the last revision of `input` (its first `size` bytes) begins, when it is one that the
// standard mode appended (RevisionWriter.h): the file ends with one object, the new catalog or
// viewer-preferences object, and its cross-reference section (a table of that one entry, or a
// stream of it and itself), written as this tool writes them, with "startxref" and "%%EOF"
// last; the object is the file's catalog or its viewer preferences as libqpdf reads the file;
// and the bytes before it open in libqpdf with no reconstruction. Told by the bytes of the
// file's end, read at offsets, and a lazy reading with libqpdf, which opens a file that needs a
// password with `password`. A failure of the file raises EPatchError.
std::optional<std::int64_t> AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                                                  const std::optional<std::string>& password);
