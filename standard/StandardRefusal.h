#pragma once

#include <string>

#include "files/Translatable.h"
#include "run/PatchError.h"

// How every refusal of the standard mode ends.
inline constexpr const char* NothingWritten = N_("nothing was written");

// Why the standard mode would not write a file.
enum class TRefusal {
    NeedsFile,       // a stream: the mode reads its input out of order
    NeedsPassword,   // it needs a password that was not given, or not the one given
    Certified,       // certified to allow no change at all
    Damaged,         // damaged where the update stands, or not readable as a PDF
    Unwritable,      // the update cannot be written for it (a table's limits, a string method)
    NoValidRevision, // the planned revision does not read back as planned: a fault of this tool
    NotAsWritten,    // the written output does not hold what was written; it was removed
};

// A refusal of the file `path` by the standard mode. It travels as any failure does (step
// TFileStep::Refuse), its reason in clauses, which the command line words from its catalogs,
// quoting the name wherever they put it (%s, see ReasonWithName); its kind lets the window word
// it in its own language.
class EStandardRefusal : public EPatchError {
public:
    EStandardRefusal(TRefusal kind, const std::string& path, TRefusalReason reason);

    TRefusal Kind() const { return kind_; }
    const TRefusalReason& Reason() const { return *Refusal(); }

    // True when libqpdf had to reconstruct the file's cross-reference as it opened it: the file
    // may then be an output of the insertion, whose original can be had back (InsertionMarks.h).
    bool Reconstructed() const { return reconstructed_; }
    void SetReconstructed() { reconstructed_ = true; }

private:
    TRefusal kind_;
    bool reconstructed_ = false;
};

// libqpdf's text of a failure or warning as a part of a reason: where it begins with the file's
// `name`, as libqpdf's texts do, the name becomes %s.
std::string LibraryReason(const std::string& text, const std::string& name);
