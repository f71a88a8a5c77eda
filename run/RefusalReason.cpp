/*
 * Searches, joins and words the clauses of a refusal.
 */
#include "run/RefusalReason.h"

#include <cstring>

bool TRefusalReason::Tells(const char* text) const
{
    for (const TReasonPart& part : parts) {
        // Compares characters, not pointers, so an equal literal stored elsewhere matches too.
        if (part.text != nullptr && std::strcmp(part.text, text) == 0)
            return true;
    }
    return false;
}

TRefusalReason TRefusalReason::With(const TRefusalReason& more) const
{
    TRefusalReason joined = *this;
    joined.parts.insert(joined.parts.end(), more.parts.begin(), more.parts.end());
    joined.list += more.list;
    return joined;
}

std::string EnglishText(const TRefusalReason& reason)
{
    std::string text;
    for (const TReasonPart& part : reason.parts) {
        if (!text.empty())
            text += "; ";
        if (part.text != nullptr)
            text += part.text;
        // Text "a" with words "b" gives "a: b"; either one alone gets no colon.
        if (part.text != nullptr && !part.words.empty())
            text += ": ";
        text += part.words;
    }
    // The list's lines start with their own line breaks.
    return reason.list.empty() ? text : text + ":" + reason.list;
}
