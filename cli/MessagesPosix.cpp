#include "cli/Messages.h"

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
