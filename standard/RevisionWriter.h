#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standard/TextPieces.h"

// One object of an appended revision: its number, generation and the text of its value.
struct TRevisionObject {
    int number = 0;
    int generation = 0;
    TTextPieces value;
};

// What the appended revision's trailer says besides its own cross-reference bookkeeping.
struct TRevisionTrailer {
    std::int64_t previous = 0; // where the file's last cross-reference section starts
    int size = 0; // the file's /Size, and the number a cross-reference stream of the update takes
    // Entries carried over, such as {"/Root", "1 0 R"}, in the order they are written.
    std::vector<std::pair<std::string, std::string>> entries;
    // The two strings of the file's /ID, when it has one. The update's /ID, written after the
    // entries, keeps the first and takes as its second a digest (MD5) of both and of the update's
    // own bytes, as written with that string's place held: the same input always gets the same
    // update, and another input or another change gets another identifier.
    std::optional<std::pair<std::string, std::string>> id;
};

// How the file's last cross-reference section is written, and so how the appended one is.
enum class TXrefKind { Table, Stream };

// The bytes of an incremental update that follows a file of `fileSize` bytes: a line break when
// the file does not end with one (`endsWithLineBreak`), the objects, a cross-reference section
// of `kind` and its trailer, "startxref" and "%%EOF". A stream section takes object number
// trailer.size for itself, with offset fields as wide as the largest offset needs. Raises
// EPatchError when a table cannot hold an offset (10 digits) or a generation (5). The objects'
// values are released as they are written in.
std::string WriteRevision(std::int64_t fileSize, bool endsWithLineBreak,
                          std::vector<TRevisionObject> objects, TXrefKind kind,
                          const TRevisionTrailer& trailer);
