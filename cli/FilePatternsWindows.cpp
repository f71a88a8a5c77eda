#include "cli/FilePatterns.h"

#include <windows.h>

#include <algorithm>

#include "cli/PatternOperand.h"
#include "files/WideText.h"

namespace {

// The names of the files that `pattern` matches, in the order that `dir` lists them: by name,
// ignoring letter case. Folders are left out, and so are hidden and system files, as `dir` and
// `for` leave them out.
std::vector<std::wstring> MatchingNames(const std::string& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(WideText(pattern).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    constexpr DWORD LeftOut =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        if ((found.dwFileAttributes & LeftOut) == 0)
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                      static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

} // namespace

bool AddFileOperand(std::vector<std::string>& operands, const std::string& operand)
{
    const TPatternOperand split = SplitPatternOperand(operand);
    if (!split.pattern) {
        operands.push_back(operand);
        return true;
    }
    const std::vector<std::wstring> names = MatchingNames(operand);
    for (const std::wstring& name : names)
        operands.push_back(split.folder + Utf8Text(name));
    return !names.empty();
}
