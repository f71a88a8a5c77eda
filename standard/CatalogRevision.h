#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "standard/ObjectPlaces.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardOptions.h"
#include "standard/StandardPlan.h"
#include "standard/StandardRefusal.h"
#include "standard/WrittenObject.h"

class TExclusiveFile;

// The objects that make an open file's catalog say /Direction /R2L (and /PageLayout when asked):
// its viewer preferences when they are an object of their own, and otherwise the catalog itself.
// Each is written as the file writes it, with only the entries asked for changed.
class TCatalogRevision {
public:
    // For `pdf`, open on the first `size` bytes of `input`, whose offsets count from `header`.
    TCatalogRevision(QPDF& pdf, const TStandardOptions& options, TExclusiveFile& input,
                     std::int64_t size, std::int64_t header)
        : pdf_(pdf), options_(options), input_(input), size_(size), header_(header)
    {
    }

    // The objects of the revision, to be written (see TWrittenObject); none when the catalog
    // already says everything asked. plan.objects gets what a reader must see of them, plan.changes
    // what they set, and plan.warnings what the user should know. Raises EStandardRefusal for a
    // catalog or viewer preferences that are no dictionary (or preferences that are another object:
    // a page, the catalog), for one whose bytes cannot be copied as written, and for a file
    // certified to allow no change.
    std::vector<TWrittenObject> Objects(TStandardPlan& plan);

    // What the update stands on: the catalog and its preferences, and the encryption dictionary.
    std::vector<QPDFObjGen> Vital() const;

    // Where the cross-reference places the file's objects (LookAtObjectPlaces), looked at by
    // Objects along with the catalog's place.
    const TObjectPlaces& Places() const { return places_; }

private:
    [[noreturn]] void Refuse(TRefusal kind, const char* why) const;
    // `original` with `changes` made to its bytes; `digest` is the digest of the same as libqpdf
    // reads it (ChangedDictionaryDigest), for what reading back must find.
    TWrittenObject Revised(QPDFObjectHandle original, const std::string& digest,
                           const TDictionaryChanges& changes, TStandardPlan& plan) const;

    // Where the file writes `object`, as FindWritten finds it (raising its refusal); the catalog's
    // place comes from what was found before libqpdf read the catalog.
    TWrittenAt WrittenAt(QPDFObjectHandle object, const char* refusal) const;

    QPDF& pdf_;
    const TStandardOptions& options_;
    TExclusiveFile& input_;
    std::int64_t size_, header_;
    QPDFObjectHandle root_;
    // The catalog's place, looked for before libqpdf reads the catalog, while the least of the file
    // is held: the cross-reference that libqpdf hands over is a copy (looked through for the
    // objects' places at the same time), and an object stream's data is decoded once more to find
    // it.
    std::optional<TWrittenAt> catalogAt_;
    TObjectPlaces places_;
};
