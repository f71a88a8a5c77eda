/*
 * Keeps a refusal's kind beside its reason, and makes libqpdf's texts independent of the file's
 * name.
 */
#include "standard/StandardRefusal.h"

EStandardRefusal::EStandardRefusal(TRefusal kind, const std::string& path, TRefusalReason reason)
    : EPatchError(path, std::move(reason)), kind_(kind)
{
}

std::string LibraryReason(const std::string& text, const std::string& name)
{
    if (name.empty() || !text.starts_with(name))
        return ReasonText(text);
    // Only the rest goes through ReasonText, not the placeholder.
    return "%s" + ReasonText(text.substr(name.size()));
}
