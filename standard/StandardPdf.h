#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "standard/StandardRefusal.h"

// What a refusal while reading with libqpdf ends with (clauses, with %s for the name) and the
// kind that a failure of libqpdf counts as there.
struct TRefusalOutcome {
    TRefusal kind;
    TRefusalReason text;
};

// libqpdf opened on `source` with warnings collected rather than printed, since libqpdf repairs
// damage lazily and only says so in a warning. A file that needs a password fails unless
// `password` opens it. Failures raise EStandardRefusal naming the source, ending in `outcome`.
std::unique_ptr<QPDF> OpenStandardPdf(std::shared_ptr<InputSource> source,
                                      const std::optional<std::string>& password,
                                      const TRefusalOutcome& outcome);

// True when libqpdf had to reconstruct a cross-reference, as its `warnings` tell.
bool Reconstructed(const std::vector<QPDFExc>& warnings);

// The entry `key` of `object`, or null when `object` is not a dictionary (asking a non-dictionary
// for a key would itself count as a warning).
QPDFObjectHandle Entry(QPDFObjectHandle object, const std::string& key);

// True when `token` is an integer of `value`, as libqpdf takes the numbers of "N G obj".
bool IsInteger(const QPDFTokenizer::Token& token, long long value);

// libqpdf's warnings so far, taken from it. Those that touch what an update stands on (a
// reconstructed cross-reference, the trailer, a cross-reference stream, or one of `vital`
// objects) raise EStandardRefusal: `damaged`, `outcome` and a list of them, told whether the
// cross-reference was reconstructed. So do the first
// `opening` ones, given while libqpdf read the cross-reference, save those that leave every entry
// as the file wrote it (whitespace before "xref", a /Size other than one past the highest number,
// no header). The others are returned, as parts of a reason (see LibraryReason). Which objects
// libqpdf happened to parse along the way (the neighbours of the catalog in an object stream, say)
// changes nothing.
std::vector<std::string> RefuseDamage(QPDF& pdf, const char* damaged,
                                      const std::vector<QPDFObjGen>& vital,
                                      const TRefusalOutcome& outcome, std::size_t opening = 0);

// Raises `failure` again when it is a failure of the file layer, an interruption, or a refusal
// that tells `outcome`; a refusal that does not, with `outcome` added; and anything else (libqpdf's
// own) as a refusal of `name` of outcome.kind.
[[noreturn]] void RaiseLibraryFailure(const std::exception& failure, const std::string& name,
                                      const TRefusalOutcome& outcome);

// Runs `work` on the file `name`, turning a failure of libqpdf into a refusal ending in `outcome`.
template <typename Work>
auto WithLibraryFailures(const std::string& name, const TRefusalOutcome& outcome, Work work)
{
    try {
        return work();
    } catch (const std::exception& failure) {
        RaiseLibraryFailure(failure, name, outcome);
    }
}
