// The Windows file layer: share mode 0 is the exclusive hold, seen by every other opener.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "files/ExclusiveFile.h"
#include "files/Interruption.h"
#include "files/WideText.h"
#include "patch/PatchFile.h"
#include "run/PatchError.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Expected text for a whole run: the input is 54 bytes, and the 18 bytes of /PageDirection/R2L go
// in straight after the "<<" that follows ViewerPreferences, which makes 72.
const std::string Pdf = "<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>";
const std::string Patched =
    "<</Type/Catalog/ViewerPreferences<</PageDirection/R2L/FitWindow true>>>>";

// How another program would open the file: asking to share everything.
bool OtherProgramCanOpen(const std::string& path)
{
    // Asking for full sharing leaves the holder's own share mode as the thing that can refuse this
    // open. OPEN_EXISTING creates nothing, so a file that is not there gives false as well.
    const HANDLE handle = ::CreateFileW(WideText(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null.
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

class WindowsFileTest : public testing::Test {
protected:
    // Must stay above the two paths: members are initialized in declaration order, and both
    // initializers call dir.Path.
    TTempDir dir;
    std::string input = dir.Path("in.pdf");
    std::string output = dir.Path("out.pdf");
    // Empty unless a test sets it. Run calls it whenever the run under test handles events, so a
    // test can look at the files part-way through.
    std::function<void()> onEvents;
    int notices = 0;

    // Gives the error text of an EPatchError, or nullopt when PatchFile returns normally. A normal
    // return does not prove that an output was written: a missing input ends that way too. Other
    // exceptions pass through and fail the test.
    std::optional<std::string> Run(const std::string& from, const std::string& to)
    {
        try {
            PatchFile(from, to,
                      {.ProcessMessages =
                           [this] {
                               // Calling an empty std::function would throw
                               // std::bad_function_call.
                               if (onEvents)
                                   onEvents();
                           },
                       .ShowMessage = [this](const std::string&) { ++notices; }});
        } catch (const EPatchError& error) {
            return error.what();
        }
        return std::nullopt;
    }
};

TEST_F(WindowsFileTest, FilesHeldByARunCannotBeOpenedAndFailAtOnce)
{
    WriteFile(input, Pdf);
    bool checked = false;
    onEvents = [&] {
        onEvents = nullptr;
        EXPECT_FALSE(OtherProgramCanOpen(input));
        EXPECT_FALSE(OtherProgramCanOpen(output));
        // None of them waits for the files: one that did would hang here until the test's timeout.
        EXPECT_EQ(Run(input, dir.Path("other.pdf")), "ファイル " + input + " は開けません");
        // The output is still held by the outer run, yet no error comes back: a missing input ends
        // the run before the output is tried.
        EXPECT_EQ(Run(dir.Path("missing.pdf"), output), std::nullopt); // nothing to open
        WriteFile(dir.Path("second.pdf"), Pdf);
        // This input can be opened, so the refusal comes from the held output.
        EXPECT_EQ(Run(dir.Path("second.pdf"), output), "ファイル " + output + " を作成できません");
        checked = true;
    };
    EXPECT_EQ(Run(input, output), std::nullopt);
    // Without this flag, a run that handled no events would pass with none of the checks above
    // made.
    EXPECT_TRUE(checked);
    EXPECT_EQ(ReadFile(output), Patched);
    EXPECT_TRUE(OtherProgramCanOpen(input)) << "released after the run";
}

TEST_F(WindowsFileTest, InputHeldByAnotherOpenerCannotBeOpened)
{
    WriteFile(input, Pdf);
    // Share mode 0 refuses later opens of the file while this handle lives, even those that only
    // read.
    const HANDLE other =
        ::CreateFileW(WideText(input).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Run(input, output), "ファイル " + input + " は開けません");
    ::CloseHandle(other);
    // The input is opened before the output is created, so a refused input leaves no empty output
    // behind.
    EXPECT_FALSE(fs::exists(PathOf(output)));
}

TEST_F(WindowsFileTest, OutputNamingTheInputFailsAndTheInputKeepsEveryByte)
{
    WriteFile(input, Pdf);
    const std::string link = dir.Path("hardlink.pdf");
    // A hard link is a second name for the same file, so comparing path strings would not notice
    // that the output is the input.
    ASSERT_TRUE(::CreateHardLinkW(WideText(link).c_str(), WideText(input).c_str(), nullptr));
    for (const std::string& same : {input, link}) {
        EXPECT_EQ(Run(input, same), "ファイル " + same + " を作成できません");
        // Checked after each name: a run that emptied the file before refusing it would show here.
        EXPECT_EQ(ReadFile(input), Pdf);
    }
}

TEST_F(WindowsFileTest, ExistingOutputIsTruncated)
{
    WriteFile(input, Pdf);
    // Far longer than the 72 bytes of the result, so an old tail left in place would show in the
    // comparison.
    WriteFile(output, std::string(10000, 'x'));
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_EQ(ReadFile(output), Patched);
    EXPECT_EQ(notices, 1);
}

TEST_F(WindowsFileTest, ALargeExistingOutputIsEmptiedInSlicesWhileEventsAreHandled)
{
    WriteFile(input, Pdf);
    WriteFile(output, "x");
    // Grows the one-byte file to 104,857,600 bytes without the test writing them.
    fs::resize_file(PathOf(output), 100 << 20);
    // The sizes the output had whenever events were handled: the name's size, read without
    // opening the held file.
    std::vector<std::uintmax_t> sizes;
    onEvents = [&] { sizes.push_back(fs::file_size(PathOf(output))); };
    EXPECT_EQ(Run(input, output), std::nullopt);
    EXPECT_EQ(ReadFile(output), Patched);
    // Only a size strictly between 72 bytes and the full 100 << 20 counts. The starting size
    // proves nothing, and while the result is being written the file is at most 72 bytes long, so
    // a size in between can come only from the emptying.
    EXPECT_TRUE(std::ranges::any_of(sizes, [](std::uintmax_t size) {
        return size > Patched.size() && size < (100u << 20);
    })) << "no event was handled while the output was being emptied";
}

TEST_F(WindowsFileTest, JapanesePathsWorkWhateverTheCodePage)
{
    fs::create_directory(PathOf(dir.Path("本棚")));
    const std::string japaneseInput = dir.Path("本棚/第1巻.pdf");
    const std::string japaneseOutput = dir.Path("本棚/第1巻 右綴じ.pdf");
    WriteFile(japaneseInput, Pdf);
    EXPECT_EQ(Run(japaneseInput, japaneseOutput), std::nullopt);
    EXPECT_EQ(ReadFile(japaneseOutput), Patched);
}

TEST_F(WindowsFileTest, EmptyPaths)
{
    WriteFile(input, Pdf);
    // The two spaces in the message stand on either side of the empty name.
    EXPECT_EQ(Run(input, ""), "ファイル  を作成できません");
    // An empty input name ends quietly like a missing file, with no error and, as checked below,
    // no notice and no output.
    EXPECT_EQ(Run("", output), std::nullopt);
    EXPECT_EQ(Run(dir.Path(""), output), std::nullopt) << "a folder";
    EXPECT_FALSE(fs::exists(PathOf(output)));
    EXPECT_EQ(notices, 0);
}

TEST_F(WindowsFileTest, ADiscardedOutputIsEmptiedAndRemovedThroughItsHandle)
{
    WriteFile(output, "an earlier output");
    const std::string link = dir.Path("hardlink.pdf");
    // The second name keeps the file's content reachable after the first is removed, so the test
    // can see whether the bytes were dropped too.
    ASSERT_TRUE(::CreateHardLinkW(WideText(link).c_str(), WideText(output).c_str(), nullptr));
    TFileResult<TExclusiveFile> file = TExclusiveFile::CreateForWriting(output);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("partial", 7));
    EXPECT_EQ(file->Discard().fate, TOutputFate::Removed);
    ASSERT_TRUE(file->Close());
    // Checked after Close because Windows can keep a deleted file's name until its last handle is
    // closed.
    EXPECT_FALSE(fs::exists(PathOf(output)));
    EXPECT_EQ(ReadFile(link), "") << "no partial bytes under the other name";
}

TEST_F(WindowsFileTest, AnOutputThatIsTheInputIsRefusedWithThatReason)
{
    WriteFile(input, Pdf);
    const std::string link = dir.Path("hardlink.pdf");
    ASSERT_TRUE(::CreateHardLinkW(WideText(link).c_str(), WideText(input).c_str(), nullptr));
    TFileResult<TExclusiveFile> in = TExclusiveFile::OpenForReading(input);
    ASSERT_TRUE(in);
    // The output's name is a second link to the input: refused before it is emptied.
    const TFileResult<TExclusiveFile> refused = TExclusiveFile::CreateForWriting(link, {}, &*in);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Failure().reason, "the same file as the input");
    // The same input is passed with a different output, which shows that the refusal depends on
    // the file and not on an input being given.
    TFileResult<TExclusiveFile> out = TExclusiveFile::CreateForWriting(output, {}, &*in);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->SameFileAs(*in));
    // The input is held exclusively until here, so ReadFile could not open it earlier.
    ASSERT_TRUE(in->Close());
    EXPECT_EQ(ReadFile(input), Pdf);
}

// Installing the interruption's handlers again takes no second handle of the thread.
TEST(WindowsInterruption, InstallingTheHandlersTwiceTakesNoSecondHandle)
{
    // The first call may take handles, so counting starts after it. The count covers the whole
    // process, which is why only the difference matters.
    InstallInterruptHandlers();
    DWORD before = 0, after = 0;
    ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &before));
    InstallInterruptHandlers();
    ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &after));
    EXPECT_EQ(after, before);
}

} // namespace
