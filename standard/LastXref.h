#pragma once

#include <cstdint>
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
};

// The last section of `input` (the first `size` bytes, open in `pdf`), found as libqpdf found it
// and checked to be the one whose trailer libqpdf read: an update that pointed anywhere else would
// hide the file's later revisions. Bytes before the header (a mail header, a byte-order mark) are
// allowed, as readers look for "%PDF-" in the first 1024 bytes. Raises EStandardRefusal when there
// is no such section, and the file layer's failure when reading fails.
TLastXref FindLastXref(QPDF& pdf, TExclusiveFile& input, std::int64_t size);

// The trailer entries that the update carries over from the trailer of `pdf`. The file's
// identifier keeps its first string, which encryption keys are made from, and gets a new second
// one, as an update should. /Size becomes one past the highest object number when libqpdf warned
// of anything (as it does when /Size is short). Raises EStandardRefusal when /Size is unusable.
TRevisionTrailer CarriedTrailer(QPDF& pdf, const TLastXref& last, bool libraryWarned);
