#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <qpdf/QPDF.hh>

#include "standard/RevisionWriter.h"

class TExclusiveFile;

// What an appended update attaches to: where the file's own offsets count from, and its last
// cross-reference section as libqpdf reads it: where it starts (counted from the header, as /Prev
// must say) and whether it is a table or a stream.
struct TLastXref {
    std::int64_t header = 0; // bytes before "%PDF-"
    std::int64_t offset = 0;
    TXrefKind kind = TXrefKind::Table;
    bool endsWithLineBreak = false; // the file's last byte
    // The values of /Root, /Info and /Encrypt in the section's dictionary, as written.
    std::map<std::string, std::string> written;
};

// Where the file's offsets count from: its first "%PDF-" in the first 1024 bytes that is followed
// by a version (digits, a dot, a digit), as libqpdf finds it; 0 when there is none. Bytes before
// it (a mail header, a byte-order mark, a line "%PDF-" with no version) count for nothing.
std::int64_t HeaderOffset(TExclusiveFile& input);

// The offset that the last "startxref" of `source`, `size` bytes long, gives, found as libqpdf
// finds it: within its last 1054 bytes (and not before `header`), the keyword followed by a whole
// integer token. Empty when there is none, or its number is negative or too large.
std::optional<std::int64_t> StartxrefOffset(std::shared_ptr<InputSource> source,
                                            std::int64_t header, std::int64_t size);

// The dictionary that the cross-reference section at `at` of `source` ends with, read with `pdf`
// as the parser's context: a table's trailer (null when there is no "trailer"), or a stream's
// dictionary. Where it starts goes to `start`.
QPDFObjectHandle SectionDictionary(QPDF& pdf, std::shared_ptr<InputSource> source, std::int64_t at,
                                   TXrefKind kind, std::int64_t& start);

// The last section of `input` (the first `size` bytes, open in `pdf`), found as libqpdf found it
// and checked to be the one whose trailer libqpdf read: an update that pointed anywhere else would
// hide the file's later revisions. Bytes before the header are allowed (see HeaderOffset). Raises
// EStandardRefusal when there is no such section, or its dictionary cannot be read as written, and
// the file layer's failure when reading fails.
TLastXref FindLastXref(QPDF& pdf, TExclusiveFile& input, std::int64_t size);

// The trailer entries that the update carries over from the trailer of `pdf`. The file's
// identifier keeps its first string, which encryption keys are made from, and gets a new second
// one, as an update should, derived from the content (TRevisionTrailer::id). /Size becomes one
// past the highest object number when libqpdf warned of anything (as it does when /Size is
// short); after a stream section, also past any number that a carried entry refers to, since the
// update's stream takes that number. /Root, /Info and /Encrypt are carried as written. Raises
// EStandardRefusal when /Size is unusable, or /ID is there but not two strings.
TRevisionTrailer CarriedTrailer(QPDF& pdf, const TLastXref& last, bool libraryWarned);
