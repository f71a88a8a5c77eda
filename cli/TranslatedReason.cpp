/*
 * Translates a reason that was put together from several texts, piece by piece. TranslatedReason
 * sets aside everything from the first line break, splits the rest at "; " and looks up the
 * longest runs of parts first. A part left alone goes to TranslatedPart, which tries it whole,
 * then as a text with a value, then with a count, then by its beginning up to a colon. What stays
 * unknown is kept as it came.
 */
#include "cli/TranslatedReason.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "cli/Messages.h"

namespace {

constexpr std::string_view Separator = "; ";

// `text` in the user's language, or nothing when no catalog has it.
std::string Known(const std::string& text)
{
    if (text.empty())
        return {};
    const char* translation = Translate(text.c_str());
    // A text that comes back unchanged counts as unknown, even if its translation happens to be
    // the same.
    return std::strcmp(translation, text.c_str()) == 0 ? std::string() : translation;
}

// `part` in the user's language as far as the catalogs know it.
std::string TranslatedPart(const std::string& part, std::initializer_list<TCountedText> counted,
                           std::initializer_list<TValuedText> valued)
{
    if (std::string whole = Known(part); !whole.empty())
        return whole;
    // Each of these texts must contain %v. The part has to begin and end with what surrounds it,
    // and the size test leaves at least one character for the value and keeps the two ends from
    // overlapping.
    for (const TValuedText& text : valued) {
        const std::string_view pattern = text.text;
        const std::size_t slot = pattern.find("%v");
        const std::string_view head = pattern.substr(0, slot), tail = pattern.substr(slot + 2);
        if (part.size() > head.size() + tail.size() && part.starts_with(head) &&
            part.ends_with(tail)) {
            const std::string value =
                part.substr(head.size(), part.size() - head.size() - tail.size());
            return WithValue({Translate(text.text)}, value);
        }
    }
    // Only the first number in the part is tried. The original text is rebuilt with it and must
    // equal the whole part; a number too large for count leaves it at 0, so the rebuilt text
    // differs.
    const std::size_t digits = part.find_first_of("0123456789");
    if (digits != std::string::npos) {
        const std::size_t end = part.find_first_not_of("0123456789", digits);
        const char* last = part.data() + (end == std::string::npos ? part.size() : end);
        std::int64_t count = 0;
        const bool number = std::from_chars(part.data() + digits, last, count).ptr == last;
        for (const TCountedText& text : counted) {
            if (number && WithCount(count == 1 ? text.one : text.many, count) == part)
                return WithCount(TranslatePlural(text.one, text.many, count), count);
        }
    }
    // Tries the shortest beginning first: for "a: b: c" it looks up "a", then "a: b". The
    // remainder, colon included, stays untranslated.
    for (std::size_t colon = part.find(": "); colon != std::string::npos;
         colon = part.find(": ", colon + 1)) {
        if (const std::string head = Known(part.substr(0, colon)); !head.empty())
            return head + part.substr(colon);
    }
    return part;
}

} // namespace

std::string TranslatedReason(const std::string& reason, std::initializer_list<TCountedText> counted,
                             std::initializer_list<TValuedText> valued)
{
    std::string frame = reason.substr(0, reason.find('\n'));
    const std::string list = reason.substr(frame.size());
    // The colon that leads into the list is taken off for the lookup and put back at the end.
    const bool listed = !list.empty() && frame.ends_with(':');
    if (listed)
        frame.pop_back();

    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = frame.find(Separator, at);
        parts.push_back(frame.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + Separator.size();
    }
    // Japanese, say, ends a sentence where English goes on after a semicolon; not within
    // libqpdf's words, though, whose parts no catalog has.
    const std::string separator = Translate("; ");
    std::string text;
    for (std::size_t first = 0; first < parts.size();) {
        // The longest run of parts that a catalog has, else the part alone.
        std::string translated;
        // Counts down from the end: with three parts it tries all three, then the first two, and
        // ends at first + 1, the part alone. The next round starts at this value.
        std::size_t next = parts.size();
        for (; next > first + 1; --next) {
            std::string run = parts[first];
            for (std::size_t part = first + 1; part < next; ++part)
                run += std::string(Separator) + parts[part];
            translated = Known(run);
            if (!translated.empty())
                break;
        }
        if (translated.empty())
            translated = TranslatedPart(parts[first], counted, valued);
        // The part after the separator decides which one is used: an untranslated part keeps the
        // original "; ".
        if (first > 0)
            text += translated == parts[first] ? std::string(Separator) : separator;
        text += translated;
        first = next;
    }
    return text + (listed ? ":" : "") + list;
}
