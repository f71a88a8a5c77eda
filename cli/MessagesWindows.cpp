#include "cli/Messages.h"

#include <cstring>
#include <string_view>

#include <windows.h>

#include "cli/Catalogs.h"

namespace {

// The catalog of the user's language, as msgfmt compiled it; null for English.
const TCatalog* Chosen = nullptr;

std::uint32_t Word(const TCatalog& catalog, std::size_t at)
{
    std::uint32_t word = 0;
    if (at + 4 <= catalog.size)
        std::memcpy(&word, catalog.bytes + at, 4); // msgfmt wrote it in this machine's order
    return word;
}

// The string of the table at `table`, entry `index`.
std::string_view Entry(const TCatalog& catalog, std::uint32_t table, std::uint32_t index)
{
    const std::uint32_t length = Word(catalog, table + 8 * index);
    const std::uint32_t offset = Word(catalog, table + 8 * index + 4);
    if (offset > catalog.size || length > catalog.size - offset)
        return {};
    return {reinterpret_cast<const char*>(catalog.bytes) + offset, length};
}

// The translation of `key`, which ends in its own null; null when the catalog does not have it.
// The catalogs are small: a look through all of it is quick enough.
const char* Find(std::string_view key)
{
    if (Chosen == nullptr || Word(*Chosen, 0) != 0x950412de)
        return nullptr;
    const std::uint32_t count = Word(*Chosen, 8), originals = Word(*Chosen, 12),
                        translations = Word(*Chosen, 16);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (Entry(*Chosen, originals, index) == key) {
            const std::string_view translation = Entry(*Chosen, translations, index);
            return translation.empty() ? nullptr : translation.data();
        }
    }
    return nullptr;
}

} // namespace

void SetUpMessages()
{
    if (PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE)
        Chosen = &JapaneseCatalog;
}

const char* Translate(const char* text)
{
    const char* translation = Find(text);
    return translation != nullptr ? translation : text;
}

// A catalog keeps a plural text under "one\0many", its forms one after another. Japanese, the one
// language here besides English, has a single form.
const char* TranslatePlural(const char* one, const char* many, std::int64_t count)
{
    const std::string key = std::string(one) + '\0' + many;
    const char* translation = Find(key);
    return translation != nullptr ? translation : count == 1 ? one : many;
}
