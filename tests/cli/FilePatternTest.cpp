// Windows file operands with * or ?, expanded as the system's own programs expand them, on a real
// folder.

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "cli/FilePatterns.h"
#include "files/WideText.h"
#include "tests/TempDir.h"

namespace {

// Builds one real folder holding visible, hidden, Japanese and directory entries, then feeds each
// case's operands one at a time to AddFileOperand, which appends to a shared list. Both the
// resulting list and the combined success flag are compared, so order, omissions and untouched
// literals all count.
TEST(FilePatternTest, PatternsStandForTheMatchingFilesInNameOrder)
{
    TTempDir dir;
    // Created out of order, so the expected order cannot come from creation. Names compare
    // character by character: "10.pdf" precedes "9.pdf" because '1' sorts before '9'.
    for (const char* name : {"b.pdf", "A.pdf", "10.pdf", "9.pdf", "本.pdf", "c.txt", "hidden.pdf"})
        WriteFile(dir.Path(name), "%PDF");
    ::SetFileAttributesW(WideText(dir.Path("hidden.pdf")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    std::filesystem::create_directory(PathOf(dir.Path("folder.pdf")));
    std::filesystem::create_directory(PathOf(dir.Path("d1")));
    // Makes d?\x.pdf a pattern that would match if folder names were expanded.
    WriteFile(dir.Path("d1/x.pdf"), "%PDF");
    const std::string in = dir.Path(""); // the folder, with a separator at its end

    const struct {
        const char* name;
        std::vector<std::string> operands, expanded;
        bool matched;
    } cases[] = {
        {"one match", {in + "?.txt"}, {in + "c.txt"}, true},
        {"in name order, letter case ignored, no folders or hidden files",
         {in + "*.pdf"},
         {in + "10.pdf", in + "9.pdf", in + "A.pdf", in + "b.pdf", in + "本.pdf"},
         true},
        {"a Japanese name", {in + "本.*"}, {in + "本.pdf"}, true},
        {"no match", {in + "*.doc"}, {}, false},
        {"a pattern in a folder's name is not expanded",
         {in + "d?\\x.pdf"},
         {in + "d?\\x.pdf"},
         true},
        {"a literal name beside a pattern",
         {"-", in + "c.txt", in + "b*"},
         {"-", in + "c.txt", in + "b.pdf"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> operands;
        bool matched = true;
        // The call stands left of && so that later operands are still added after one has matched
        // nothing.
        for (const std::string& operand : c.operands)
            matched = AddFileOperand(operands, operand) && matched;
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(operands, c.expanded);
    }
}

} // namespace
