#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "standard/StandardOptions.h"

// How every refusal of the standard mode ends.
inline constexpr const char* NothingWritten = "nothing was written";

// libqpdf opened on `source` (named `name` in messages) with warnings collected rather than
// printed, since libqpdf repairs damage lazily and only says so in a warning. A file that needs a
// password fails unless `password` opens it. Failures raise EPatchError ending in `outcome`
// ("nothing was written", say).
std::unique_ptr<QPDF> OpenStandardPdf(std::shared_ptr<InputSource> source, const std::string& name,
                                      const std::optional<std::string>& password,
                                      const std::string& outcome);

// The entry `key` of `object`, or null when `object` is not a dictionary (asking a non-dictionary
// for a key would itself count as a warning).
QPDFObjectHandle Entry(QPDFObjectHandle object, const std::string& key);

// libqpdf's warnings so far, taken from it. Those that touch what an update stands on (a
// reconstructed cross-reference, the trailer, or one of `vital` objects) raise EPatchError:
// `damaged`, `outcome` and a list of them. The texts of the others are returned. Which objects
// libqpdf happened to parse along the way (the neighbours of the catalog in an object stream, say)
// changes nothing.
std::vector<std::string> RefuseDamage(QPDF& pdf, const std::string& damaged,
                                      const std::vector<QPDFObjGen>& vital,
                                      const std::string& outcome);

// Raises `failure` again when it is an EPatchError that tells `outcome`, and otherwise as an
// EPatchError with its text and `outcome`.
[[noreturn]] void RaiseLibraryFailure(const std::exception& failure, const std::string& outcome);

// Runs `work`, turning a failure of libqpdf into EPatchError ending in `outcome`.
template <typename Work> auto WithLibraryFailures(const std::string& outcome, Work work)
{
    try {
        return work();
    } catch (const std::exception& failure) {
        RaiseLibraryFailure(failure, outcome);
    }
}
