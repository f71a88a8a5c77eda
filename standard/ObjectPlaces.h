#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <qpdf/QPDF.hh>

#include "standard/StandardPdf.h"

class TExclusiveFile;

// The first object that the cross-reference `table` (libqpdf's getXRefTable) places in the file,
// the first `size` bytes of `input` with offsets counted from `header`, where the file does not
// hold it: no "N G obj" begins at its offset. A reader that comes to such an object rebuilds the
// cross-reference by scanning the whole file, an appended update included, and may then read the
// damaged object on into the update: an update cannot leave such a file's objects as they were.
// An offset of 0 reads as null without a rebuild, and is left alone.
std::optional<QPDFObjGen> FirstMisplacedObject(const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                                               TExclusiveFile& input, std::int64_t size,
                                               std::int64_t header);

// Raises EStandardRefusal for the file `name` with the misplaced `object`, ending in `outcome`,
// told as a reconstructed cross-reference (a reader would rebuild it).
[[noreturn]] void RefuseMisplacedObject(const std::string& name, QPDFObjGen object,
                                        const TRefusalOutcome& outcome);
