#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>

#include "standard/RevisionWriter.h"
#include "standard/StringCipher.h"
#include "standard/TextPieces.h"

class TExclusiveFile;

// Where a file writes an object's value: a source placed at its first byte, in the file itself or
// in the decoded data of the object stream that holds it.
struct TWrittenAt {
    std::shared_ptr<InputSource> source;
    std::shared_ptr<Buffer> objectStream; // when packed: the object's part of the decoded data
    bool packed = false;
};

// The place of object `object` of `pdf`, open on the first `size` bytes of `input`, whose offsets
// count from `header`, by its cross-reference `table` (libqpdf's getXRefTable, a copy that costs
// on a file of many objects). Raises EStandardRefusal (damaged) with `refusal` (a reason, %s for
// the file) when the cross-reference gives no place that holds the object.
TWrittenAt FindWritten(QPDF& pdf, const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                       TExclusiveFile& input, std::int64_t size, std::int64_t header,
                       QPDFObjGen object, const char* refusal);

// What becomes of a dictionary's entries: `values` replace or add whole entries; the entry
// `insideKey`, when it holds a dictionary, gets `inside` made in it, and otherwise (absent, null,
// a reference) becomes a dictionary of `inside` alone.
struct TDictionaryChanges {
    std::map<std::string, std::string> values;
    std::string insideKey;
    std::map<std::string, std::string> inside;
};

// The text of the dictionary at `at` with `changes`: every other entry, key and value, as the
// file writes it, references with their own numbers whether or not they lead anywhere. Strings
// of a packed object are encrypted with `cipher` (strings in an object stream are not encrypted
// on their own), but for a signature dictionary's /Contents, which readers take as written; an
// object of its own keeps its strings' bytes, already encrypted for its number.
// Raises EStandardRefusal (damaged) with `refusal` (a reason, %s for the file) when the bytes are
// no dictionary, or not one that reads the same to every reader (a bad token, a repeated key).
TTextPieces WrittenDictionaryText(const TWrittenAt& at, const TDictionaryChanges& changes,
                                  const TStringCipher& cipher, const char* refusal);

// The values of `keys` in the dictionary that `source` is placed at, each as the file writes it.
// Raises EStandardRefusal (damaged) with `refusal` as WrittenDictionaryText does.
std::map<std::string, std::string> WrittenEntries(std::shared_ptr<InputSource> source,
                                                  const std::set<std::string>& keys,
                                                  const char* refusal);

// An object of a revision before its text is made: where the file writes it, what changes, and
// how its packed strings are encrypted. The text is made once libqpdf has let go of what it read
// (a large catalog is then held by one of them at a time).
struct TWrittenObject {
    int number = 0;
    int generation = 0;
    TWrittenAt at;
    TDictionaryChanges changes;
    TStringCipher cipher;
    const char* refusal; // see WrittenDictionaryText

    TRevisionObject Revised() const
    {
        return {number, generation, WrittenDictionaryText(at, changes, cipher, refusal)};
    }
};
