#include "cli/Messages.h"

#ifdef _WIN32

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

#else

#include <clocale>
#include <filesystem>

#include <libintl.h>

#include "cli/OwnFolder.h"

namespace {

constexpr const char* Domain = "velmoria";

// Where the catalogs are: beside the program in a build folder, else where they are installed.
std::string CatalogFolder()
{
    const std::string folder = OwnFolder();
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder + "/locale", error))
        return folder + "/locale";
    return VELMORIA_LOCALE_FOLDER;
}

} // namespace

void SetUpMessages()
{
    // Only the categories this program uses: the messages' language, and the character set that
    // decides which characters of a name are shown as they are. Numbers stay as PDF writes them
    // (by libqpdf too), never with a decimal comma. Each further category is a file to load.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(Domain, CatalogFolder().c_str());
    // Every text this program writes is UTF-8, whatever the locale's character set.
    ::bind_textdomain_codeset(Domain, "UTF-8");
    ::textdomain(Domain);
}

const char* Translate(const char* text) { return ::gettext(text); }

#ifdef __SANITIZE_ADDRESS__
// glibc's gettext keeps the language list it expands from LANGUAGE for the life of the process,
// behind a pointer that LeakSanitizer cannot see: not a leak of this program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

const char* TranslatePlural(const char* one, const char* many, std::int64_t count)
{
    return ::ngettext(one, many, static_cast<unsigned long>(count));
}

#endif

std::string Fill(const char* text, std::initializer_list<std::string> values)
{
    std::string result(text);
    std::size_t at = 0;
    for (const std::string& value : values) {
        at = result.find("%s", at);
        if (at == std::string::npos)
            break;
        result.replace(at, 2, value);
        at += value.size();
    }
    return result;
}
