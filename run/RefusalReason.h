#pragma once

#include <string>
#include <vector>

// One clause of a refusal's reason: a fixed text that the catalogs know, with %s where the file's
// name goes (`text`), then `words` after ": " when there are any; or, with no text, words alone.
// Words are what no catalog can know (libqpdf's, say): they are told as they are, each % doubled
// (ReasonText).
struct TReasonPart {
    const char* text = nullptr;
    std::string words = {};
};

// Why a run would not do its work on a file, as it travels to the front ends, which word it in
// their own language: clauses one after the other, then perhaps lines of a library's words (each
// "\n  ...") that list what was found.
struct TRefusalReason {
    std::vector<TReasonPart> parts;
    std::string list = {};

    // True when a clause is the fixed text `text`.
    bool Tells(const char* text) const;
    // The reason with `more`'s clauses and list after its own.
    TRefusalReason With(const TRefusalReason& more) const;
};

// The reason in English, with %s for the name (see ReasonWithName): the clauses joined by "; ",
// then ":" and the list.
std::string EnglishText(const TRefusalReason& reason);
