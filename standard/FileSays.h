#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TExclusiveFile;

// What keeps libqpdf from reading a file as it is.
enum class TReadProblem {
    None,
    NeedsPassword, // a user password that was not given
    WrongPassword, // the one given does not open it
    Reconstructed, // libqpdf had to reconstruct its cross-reference
    Unreadable,    // libqpdf cannot read it as a PDF at all (`reason` tells why, in its words)
};

// What a file's catalog says of its reading order, as libqpdf reads it, lazily: the trailer, the
// catalog and its viewer preferences.
struct TFileSays {
    std::optional<std::string> direction; // the name of /Direction, without its slash: "R2L"
    std::optional<std::string> layout;    // the name of /PageLayout, without its slash
    TReadProblem problem = TReadProblem::None;
    std::string reason;         // libqpdf's words, for Unreadable, with %s for the file's name
    bool reconstructed = false; // as problem Reconstructed, but told beside a password's problem
};

// Reads the first `size` bytes of `input` (a file held by the file layer) less the insertion's
// marks at `places` (none: the file as it is, see InsertionMarks.h) with libqpdf, opening it with
// `password` when one is given. A failure of the file raises EPatchError; a request to stop,
// EPatchInterrupted.
TFileSays ReadFileSays(TExclusiveFile& input, std::int64_t size,
                       const std::vector<std::int64_t>& places,
                       const std::optional<std::string>& password);
