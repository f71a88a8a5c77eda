#pragma once

// The standard mode's pipeline for one file: open it with libqpdf (StandardPdf), plan the revision
// (this file, with CatalogRevision and LastXref), write it after the input's bytes while the plan
// is read back (StandardCopy, PlanCheck), and read the written revision back (StandardCopy).

#include <cstdint>
#include <string>
#include <vector>

#include "files/Translatable.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardOptions.h"
#include "standard/StringCipher.h"

class TExclusiveFile;

// A revised object as a reader must see it: its number and generation, the digest of its text
// with strings decrypted (see ObjectDigest), and how a reader decrypts its strings.
struct TPlannedObject {
    int number = 0;
    int generation = 0;
    std::string digest;
    TStringCipher strings;
};

// Something the user should know about a result that is written all the same.
enum class TWarning {
    Signed,            // its signatures stay valid, but no longer cover the whole file
    Linearized,        // fast web view is lost
    DirectionReplaced, // value: the file's own /Direction, another than /R2L
    EarlierWarnings,   // count: libqpdf's warnings about objects the update leaves alone; value:
                       // the first, in libqpdf's words, with %s where the file's name goes
};

struct TStandardWarning {
    TWarning kind;
    std::string value = {};
    std::int64_t count = 0;
};

// What the standard mode will do to one file, decided before any output is touched.
struct TStandardPlan {
    std::int64_t inputSize = 0;
    std::string revision;                // the bytes to append; empty when the file already says it
    std::string changes;                 // what the revision sets: "/Direction /R2L", ...
    std::vector<TPlannedObject> objects; // what reading back must find
    std::vector<TStandardWarning> warnings; // what the user should know about the result
    // The input was an output of the insertion (InsertionOriginal.h): the output holds the
    // original's bytes, without the insertion, then the revision.
    bool insertionUndone = false;
};

// The warnings' English texts, which velmoria-cli gives in the user's language.
inline constexpr const char* SignedText =
    N_("signed: its signatures stay valid, but no longer cover the whole file");
inline constexpr const char* LinearizedText = N_("linearized: fast web view is lost");
inline constexpr TCountedText EarlierWarnings{
    NP_("it already had %d warning from libqpdf, left as they were",
        "it already had %d warnings from libqpdf, left as they were")};
// Before the first of the earlier warnings, after EarlierWarnings and "; ".
inline constexpr const char* FirstOfThem = N_("the first");
inline constexpr TValuedText DirectionReplaced{N_("/Direction %v replaced by /R2L")};

// Reads `input` (held by the file layer) with libqpdf, lazily: the trailer, the catalog, its
// viewer preferences, and what tells of signatures. Plans an incremental update that makes the
// catalog say /Direction /R2L (and /PageLayout when asked). Raises EStandardRefusal, ending in
// "nothing was written", for a file that the update cannot stand on (its cross-reference needed
// reconstruction, or its trailer, catalog, viewer preferences or encryption are damaged), that
// needs a password it was not given, or that is certified to allow no change; a failure of the
// file itself as the file layer tells it. Warnings of libqpdf about other objects are left as they
// are and told in plan.warnings.
TStandardPlan PlanStandard(TExclusiveFile& input, const TStandardOptions& options);
