#include "cli/PreferencesLook.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "files/ExclusiveFile.h"

namespace {

constexpr std::string_view Key = "ViewerPreferences";
constexpr std::size_t BlockSize = 1024 * 1024;
constexpr std::size_t After = 48; // enough for white space and "N G R" after the key

bool IsSpace(char c) { return c != 0 && std::strchr(" \t\r\n\f", c) != nullptr; }
bool IsSpaceOrNul(char c) { return c == 0 || IsSpace(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The form that `rest` (what follows the key) opens with, and the text to show for it.
std::optional<TPreferencesLook> FormAfterKey(std::string_view rest)
{
    std::size_t at = 0;
    while (at < rest.size() && IsSpaceOrNul(rest[at]))
        ++at;
    if (at > 0 && rest.substr(at).starts_with("<<"))
        return TPreferencesLook{TPreferencesSeen::AfterSpace, "/ViewerPreferences <<"};
    // N G R: digits, white space, digits, white space, R
    std::string shown = "/ViewerPreferences";
    for (int part = 0; part < 3; ++part) {
        if (at == 0 || !IsSpaceOrNul(rest[at - 1]))
            return std::nullopt;
        const std::size_t start = at;
        if (part < 2)
            while (at < rest.size() && IsDigit(rest[at]))
                ++at;
        else if (at < rest.size() && rest[at] == 'R')
            ++at;
        if (at == start)
            return std::nullopt;
        shown += ' ';
        shown.append(rest.substr(start, at - start));
        while (part < 2 && at < rest.size() && IsSpaceOrNul(rest[at]))
            ++at;
    }
    return TPreferencesLook{TPreferencesSeen::Reference, shown};
}

} // namespace

TPreferencesLook LookForPreferences(const std::string& path)
{
    TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(path);
    if (!file || file->IsStream())
        return {};
    const std::boyer_moore_horspool_searcher search(Key.begin(), Key.end());
    // Each block is read after the last bytes of the one before, so that a key across the
    // boundary is seen whole.
    std::vector<char> data(After + Key.size() + BlockSize);
    std::size_t kept = 0;
    for (;;) {
        const TFileResult<std::size_t> got = file->Read(data.data() + kept, BlockSize);
        if (!got)
            return {};
        const std::size_t length = kept + *got;
        const std::string_view bytes(data.data(), length);
        for (auto at = std::search(bytes.begin(), bytes.end(), search); at != bytes.end();
             at = std::search(at + 1, bytes.end(), search)) {
            const auto offset = static_cast<std::size_t>(at - bytes.begin());
            if (*got > 0 && length - offset < Key.size() + After)
                break; // seen again whole in the next block
            if (auto form = FormAfterKey(bytes.substr(offset + Key.size(), After)))
                return *form;
        }
        if (*got == 0)
            return {TPreferencesSeen::Nothing, {}};
        kept = std::min(length, Key.size() + After);
        std::memmove(data.data(), data.data() + length - kept, kept);
    }
}
