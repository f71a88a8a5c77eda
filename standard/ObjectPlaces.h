#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "standard/StandardPdf.h"

class TExclusiveFile;

// Where the cross-reference `table` (libqpdf's getXRefTable) places the objects it puts in the
// file, the first `size` bytes of `input` with offsets counted from `header`, as far as an update
// appended to the file is concerned.
struct TObjectPlaces {
    // The first object placed where the file does not hold it: no "N G obj" begins at its offset.
    // A reader that comes to it rebuilds the cross-reference by scanning the whole file, an update
    // included, and may then read a damaged object on into the update. An offset of 0 reads as
    // null without a rebuild, and is left alone.
    std::optional<QPDFObjGen> misplaced;
    // The object placed last: the one that an update follows, and so the one that libqpdf could
    // read on into an update where the object has no end (see RefuseLastObjectReadOn).
    std::optional<QPDFObjGen> last;
};

TObjectPlaces LookAtObjectPlaces(const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                                 TExclusiveFile& input, std::int64_t size, std::int64_t header);

// Raises EStandardRefusal for the file `name` with the misplaced `object`, ending in `outcome`,
// told as a reconstructed cross-reference (a reader would rebuild it).
[[noreturn]] void RefuseMisplacedObject(const std::string& name, QPDFObjGen object,
                                        const TRefusalOutcome& outcome);

// Has libqpdf read the object placed `last` in `pdf` (open on the first `size` bytes of `input`,
// offsets counted from `header`). Where libqpdf finds no end to an object (a stream whose /Length
// is wrong, a dictionary or string left open) it reads on to the next "endstream" or "endobj",
// or to the end of the file: in an output, into the update. When it warned of a place past the
// file's last "endstream" or "endobj" while reading the object, raises EStandardRefusal
// (`damaged`, `outcome`, and libqpdf's warnings listed, as RefuseDamage does). Otherwise returns
// its warnings as parts of a reason (LibraryReason): about objects the update leaves alone.
std::vector<std::string> RefuseLastObjectReadOn(QPDF& pdf, TExclusiveFile& input, std::int64_t size,
                                                std::int64_t header, QPDFObjGen last,
                                                const char* damaged,
                                                const TRefusalOutcome& outcome);
