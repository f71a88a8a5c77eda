#include "standard/StandardOptions.h"

#include <cerrno>
#include <fstream>

#include "files/PathText.h"
#include "files/Translatable.h"
#include "run/PatchError.h"

// Read as a plain stream, so that a pipe works too: --password-file <(pass show book).
std::string ReadPasswordFile(const std::string& path)
{
    constexpr std::size_t Longest = 4096; // far more than any PDF password
    // The C library's reason, where it left one.
    const auto reason = [] { return errno != 0 ? SystemReason(errno) : std::string(); };
    errno = 0;
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file)
        throw EPatchError(TFileStep::Open, path, reason());
    std::string password(Longest + 1, '\0');
    file.read(password.data(), static_cast<std::streamsize>(password.size()));
    if (file.bad())
        throw EPatchError(TFileStep::Read, path, reason());
    password.resize(static_cast<std::size_t>(file.gcount()));
    if (password.size() > Longest)
        throw EPatchError(path, {{{N_("the password file %s is too long to hold a password")}}});
    if (password.ends_with('\n'))
        password.pop_back();
    if (password.ends_with('\r'))
        password.pop_back();
    return password;
}
