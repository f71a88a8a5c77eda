#include "standard/StandardOptions.h"

#include <fstream>

#include "files/PathText.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"

// Read as a plain stream, so that a pipe works too: --password-file <(pass show book).
std::string ReadPasswordFile(const std::string& path)
{
    constexpr std::size_t Longest = 4096; // far more than any PDF password
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file)
        throw EPatchError(PatchText::WithPath(PatchText::CannotOpen, path));
    std::string password(Longest + 1, '\0');
    file.read(password.data(), static_cast<std::streamsize>(password.size()));
    if (file.bad())
        throw EPatchError(PatchText::WithPath(PatchText::CannotRead, path));
    password.resize(static_cast<std::size_t>(file.gcount()));
    if (password.size() > Longest)
        throw EPatchError("the password file " + path + " is too long to hold a password");
    if (password.ends_with('\n'))
        password.pop_back();
    if (password.ends_with('\r'))
        password.pop_back();
    return password;
}
