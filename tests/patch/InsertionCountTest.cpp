#include "patch/InsertionCount.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "patch/DirectionPatch.h"
#include "patch/PreferencesLook.h"
#include "run/PatchError.h"
#include "tests/TempDir.h"

namespace {

// A file large enough to be counted in two halves.
constexpr std::int64_t Size = 4 * 1024 * 1024 + 1000;

class InsertionCountTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(middle, 0); }

    // Counts `content` as a file, with the look and the progress.
    std::int64_t Count(const std::string& content, TPreferencesLook* seen = nullptr)
    {
        WriteFile(path, content);
        TFileResult<TExclusiveFile> file = TExclusiveFile::OpenForReading(path);
        EXPECT_TRUE(file);
        TPreferencesSearch look;
        const std::int64_t count = CountInsertions(*file, services, &look);
        if (seen != nullptr)
            *seen = look.Finish();
        return count;
    }

    // Filler of Size bytes with `text` put in at `at`.
    static std::string With(std::string content, std::int64_t at, const std::string& text)
    {
        return content.replace(static_cast<std::size_t>(at), text.size(), text);
    }

    TTempDir dir;
    const std::string path = dir.Path("in.pdf");
    const std::int64_t middle = SecondHalfStart(Size);
    const std::string filler = std::string(Size, 'x');
    std::vector<TPatchProgress> reports;
    TPatchServices services{.ProcessMessages = {},
                            .ShowMessage = {},
                            .Progress = [this](const TPatchProgress& p) { reports.push_back(p); }};
};

// A trigger at every place across the middle, beside one in each half: each counted once, as
// the rule gives it in one piece, and the last progress says all of it.
TEST_F(InsertionCountTest, TriggersAcrossTheMiddleAreCountedOnce)
{
    const std::string trigger = "viewerPreferences<<";
    for (std::int64_t at = middle - static_cast<std::int64_t>(trigger.size()); at <= middle; ++at) {
        SCOPED_TRACE(at - middle);
        const std::string content =
            With(With(With(filler, 10, trigger), at, trigger), Size - 30, trigger);
        TDirectionPatch rule([](const std::uint8_t*, std::size_t) {});
        rule.Feed(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        ASSERT_EQ(rule.Insertions(), 3);
        reports.clear();
        EXPECT_EQ(Count(content), 3);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().done, Size);
        EXPECT_EQ(reports.back().insertions, 3);
    }
}

// With no insertion, the look tells the first form in the file, wherever the middle falls.
TEST_F(InsertionCountTest, TheLookTellsTheFirstFormInTheFile)
{
    const std::string space = "/ViewerPreferences <<", reference = "/ViewerPreferences 12 0 R";
    const struct {
        const char* name;
        std::string content;
        TPreferencesSeen seen;
    } cases[] = {
        {"none", filler, TPreferencesSeen::Nothing},
        {"across the middle", With(filler, middle - 10, space), TPreferencesSeen::AfterSpace},
        {"its number past the middle", With(filler, middle - 20, reference),
         TPreferencesSeen::Reference},
        {"in the second half only", With(filler, middle + 5000, space),
         TPreferencesSeen::AfterSpace},
        {"the first half's first", With(With(filler, 100, reference), middle + 5000, space),
         TPreferencesSeen::Reference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPreferencesLook seen;
        EXPECT_EQ(Count(c.content, &seen), 0);
        EXPECT_EQ(seen.seen, c.seen);
    }
}

#ifndef _WIN32 // where the file is held with a share mode of 0, so that nobody can change it
// A file that shrinks or grows while it is counted: a read failure, as in a copy.
TEST_F(InsertionCountTest, AFileThatChangesDuringTheCountFails)
{
    const struct {
        const char* name;
        std::uintmax_t size;
    } cases[] = {{"shrinks", static_cast<std::uintmax_t>(middle / 2)},
                 {"grows", static_cast<std::uintmax_t>(Size + 20)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.Progress = [&](const TPatchProgress&) {
            if (std::filesystem::file_size(path) == static_cast<std::uintmax_t>(Size))
                std::filesystem::resize_file(path, c.size);
        };
        try {
            Count(filler);
            ADD_FAILURE() << "the change went unnoticed";
        } catch (const EPatchError& error) {
            ASSERT_NE(error.Failure(), nullptr);
            EXPECT_EQ(error.Failure()->step, TFileStep::Read);
            EXPECT_EQ(error.Failure()->reason, ChangedDuringRun);
        }
    }
}
#endif

} // namespace
