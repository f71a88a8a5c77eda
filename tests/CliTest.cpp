/*
 * Runs the built command-line program as a process of its own and checks its exit status, both
 * output streams and the files it leaves. Status 0 means that the work was done, with or without a
 * warning, 1 that a file failed, and 2 that the command line was wrong. Reports, warnings and
 * errors are expected on standard error, which leaves standard output to patched data, counts,
 * help and version. Most tests write their input into the fixture's folder first, and many compare
 * messages as whole strings, so a changed wording shows up here.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/LockHolder.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The program's path comes from a macro that the build must define.
const std::string Cli = VELMORIA_CLI;
// A small input with exactly one place to patch. In Patched, the 18 bytes "/PageDirection/R2L"
// stand directly after the inner "<<", and nothing else differs.
const std::string Pdf = "<</ViewerPreferences<<>>>>";
const std::string Patched = "<</ViewerPreferences<</PageDirection/R2L>>>>";

// GoogleTest builds a new fixture for each test, so each has a TTempDir of its own.
class CliTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const char* name) const { return dir.Path(name); }
};

TEST_F(CliTest, PatchesAFileAndReportsTheInsertions)
{
    WriteFile(Path("in.pdf"), Pdf);
    const TProgramResult result = RunProgram({Cli, Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmoria-cli: " + Path("in.pdf") + " -> " + Path("out.pdf") + ": 1 insertion\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), Patched);

    // The output already exists from the first run, so this also shows that an existing file is
    // accepted as output. With -q the report of insertions is left out.
    const TProgramResult quiet = RunProgram({Cli, "-q", Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(CliTest, WarnsWhenThereIsNothingToInsert)
{
    WriteFile(Path("plain.pdf"), "%PDF-1.4 <</Type/Catalog>>");
    const TProgramResult result = RunProgram({Cli, Path("plain.pdf"), Path("out.pdf")});
    // Finding nothing to insert is a warning and no failure: the status stays 0 and the output is
    // still written.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "velmoria-cli: warning: " + Path("plain.pdf") +
                              " holds no inline viewer-preferences dictionary; " + Path("out.pdf") +
                              " is an unchanged copy\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), "%PDF-1.4 <</Type/Catalog>>");
}

TEST_F(CliTest, FailuresGoToStandardErrorWithTheirFullStopAndReason)
{
    const std::string input = Path("in.pdf");
    WriteFile(input, "%PDF");
    // A second name for the input, so that the check for "the same file" has to see through a
    // symbolic link and cannot just compare paths.
    fs::create_symlink(input, Path("link.pdf"));
    fs::create_directory(Path("folder"));
    // Longer than the 255 bytes that common file systems allow for one name, so that opening fails
    // with a reason other than a missing file.
    const std::string tooLong = Path(std::string(300, 'n').c_str());
    // The cases go from inputs that cannot be opened, through outputs that cannot be created, to
    // one that cannot be written. Linux's /dev/full opens normally and fails on writing, which is
    // what tells the last two kinds apart; its -q shows that errors are reported even then.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{Cli, Path("none.pdf"), Path("out.pdf")},
         "ファイル " + Path("none.pdf") + " が見つかりません."},
        {{Cli, Path("folder"), Path("out.pdf")},
         "ファイル " + Path("folder") + " は開けません. (Is a directory)"},
        {{Cli, tooLong, Path("out.pdf")},
         "ファイル " + tooLong + " は開けません. (File name too long)"},
        {{Cli, input, Path("no/out.pdf")},
         "ファイル " + Path("no/out.pdf") + " を作成できません. (No such file or directory)"},
        {{Cli, input, Path("folder")},
         "ファイル " + Path("folder") + " を作成できません. (Is a directory)"},
        {{Cli, input, input},
         "ファイル " + input + " を作成できません. (the same file as the input)"},
        {{Cli, input, Path("link.pdf")},
         "ファイル " + Path("link.pdf") + " を作成できません. (the same file as the input)"},
        {{Cli, "-q", input, "/dev/full"},
         "ファイル /dev/full に書き込めません. (No space left on device)"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgram(c.args);
        EXPECT_EQ(result.status, 1) << c.err;
        // All of standard error is compared, so a second message or a missing line end fails the
        // case.
        EXPECT_EQ(result.err, "velmoria-cli: " + c.err + "\n");
    }
    // Two cases name the input as their output, directly and through the link, and it must keep
    // its bytes. The first three cases name out.pdf, and a failed input must leave no such file
    // behind.
    EXPECT_EQ(ReadFile(input), "%PDF");
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
}

TEST_F(CliTest, InputHeldByAnotherProgramIsRefused)
{
    WriteFile(Path("in.pdf"), Pdf);
    // A named variable, so that it lives until the end of the test; a temporary would be destroyed
    // before the program starts.
    TLockHolder holder(Path("in.pdf"));
    const TProgramResult result = RunProgram({Cli, Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmoria-cli: ファイル " + Path("in.pdf") +
                              " は開けません. (held by another program)\n");
}

TEST_F(CliTest, BatchGoesOnPastAFailingFile)
{
    WriteFile(Path("a.pdf"), Pdf);
    WriteFile(Path("b.pdf"), "plain");
    fs::create_directory(Path("out"));
    // The missing file stands between two good ones, so that b.pdf is reached only if the run goes
    // on after the failure.
    const TProgramResult result =
        RunProgram({Cli, "-o", Path("out"), Path("a.pdf"), Path("missing.pdf"), Path("b.pdf")});

    // One failed file is enough for status 1, although the other two were written.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(Path("out/a.pdf")), Patched);
    EXPECT_EQ(ReadFile(Path("out/b.pdf")), "plain");
    EXPECT_FALSE(fs::exists(Path("out/missing.pdf")));
    // Messages of several files share the stream, so each is searched for by itself and their
    // order is left open.
    EXPECT_NE(result.err.find("ファイル " + Path("missing.pdf") + " が見つかりません.\n"),
              std::string::npos);
    EXPECT_NE(result.err.find(Path("a.pdf") + " -> " + Path("out/a.pdf") + ": 1 insertion"),
              std::string::npos);
    EXPECT_NE(result.err.find("warning: " + Path("b.pdf")), std::string::npos);
}

TEST_F(CliTest, BatchIntoTheFilesOwnFolderRefusesToOverwriteThem)
{
    WriteFile(Path("a.pdf"), Pdf);
    fs::create_directory(Path("x"));
    WriteFile(Path("x/a.pdf"), "other a");
    // Both inputs lead to the same output name in the fixture's folder: a.pdf would overwrite
    // itself, and x/a.pdf would come out as a.pdf too.
    const TProgramResult result = RunProgram({Cli, "-o", Path(""), Path("a.pdf"), Path("x/a.pdf")});
    EXPECT_EQ(result.status, 1);
    // Neither patched nor replaced by "other a".
    EXPECT_EQ(ReadFile(Path("a.pdf")), Pdf);
    EXPECT_NE(result.err.find("を作成できません."), std::string::npos);
    EXPECT_NE(result.err.find("skipped"), std::string::npos) << "a second file of the same name";
}

TEST_F(CliTest, StandardInputToStandardOutput)
{
    const TProgramResult result = RunProgram({Cli, "-", "-"}, "%PDF " + Pdf);
    EXPECT_EQ(result.status, 0);
    // The whole stream is compared: a report written to standard output would end up inside the
    // patched document.
    EXPECT_EQ(result.out, "%PDF " + Patched);
    EXPECT_EQ(result.err, "velmoria-cli: standard input -> standard output: 1 insertion\n");

    const TProgramResult toFile = RunProgram({Cli, "-q", "-", Path("out.pdf")}, Pdf);
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(ReadFile(Path("out.pdf")), Patched);
}

TEST_F(CliTest, CountReportsInsertionsAndWritesNothing)
{
    // Two complete dictionaries and one in lower case without its end add up to 3, so the name is
    // matched whatever its case and no closing ">>" is needed.
    WriteFile(Path("three.pdf"), Pdf + Pdf + "/viewerpreferences<<");
    WriteFile(Path("none.pdf"), "plain");
    const TProgramResult result = RunProgram(
        {Cli, "--count", Path("three.pdf"), Path("none.pdf"), Path("missing.pdf"), "-"}, Pdf);
    // The missing file sets the status, yet the inputs after it are still counted, standard input
    // among them; the missing one gets no line on standard output.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              Path("three.pdf") + ": 3\n" + Path("none.pdf") + ": 0\nstandard input: 1\n");
    EXPECT_EQ(result.err, "velmoria-cli: ファイル " + Path("missing.pdf") + " が見つかりません.\n");
    EXPECT_EQ(ReadFile(Path("three.pdf")), Pdf + Pdf + "/viewerpreferences<<");
}

TEST_F(CliTest, UsageHelpAndVersion)
{
    const TProgramResult help = RunProgram({Cli, "--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(help.out.rfind("Usage: velmoria-cli [-q] INPUT OUTPUT\n", 0), 0u);

    const TProgramResult version = RunProgram({Cli, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velmoria-cli ", 0), 0u);

    // Whatever else the command line holds, before or after.
    const TProgramResult helpAfterWrong = RunProgram({Cli, "--bogus", "--standard", "-", "-h"});
    // Help is given despite the unknown option before it, and version below despite the bad layout
    // after it.
    EXPECT_EQ(helpAfterWrong.status, 0);
    EXPECT_EQ(helpAfterWrong.out, help.out);
    const TProgramResult versionFirst = RunProgram({Cli, "--version", "--layout=Sideways"});
    EXPECT_EQ(versionFirst.status, 0);
    EXPECT_EQ(versionFirst.out, version.out);

    // Too few or too many names, an unknown option, -o without a folder or without files, standard
    // input together with -o, and counting without input or together with -o.
    const std::vector<std::vector<std::string>> wrong = {
        {Cli},
        {Cli, "a.pdf"},
        {Cli, "a", "b", "c"},
        {Cli, "--bogus", "a", "b"},
        {Cli, "-o"},
        {Cli, "-o", "dir"},
        {Cli, "-o", "dir", "-"},
        {Cli, "--count"},
        {Cli, "-c", "-o", "d", "a"},
    };
    for (const auto& args : wrong) {
        const TProgramResult result = RunProgram(args);
        EXPECT_EQ(result.status, 2) << args.size();
        // The message must point the user to --help.
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
}

TEST_F(CliTest, DoubleDashAllowsFileNamesThatStartWithADash)
{
    // The data ends directly after "<<", so the insertion falls at the very end of the file.
    WriteFile(Path("-in.pdf"), "ViewerPreferences<<");
    const auto previous = fs::current_path();
    // The names must reach the program with their leading dash, which a full path would hide, so
    // the test moves into the folder. The program inherits the current folder, and a relative path
    // in Cli would no longer lead to it.
    fs::current_path(Path(""));
    const auto result = RunProgram({Cli, "-q", "--", "-in.pdf", "-out.pdf"});
    const auto refused = RunProgram({Cli, "-in.pdf", "-out.pdf"});
    // The current folder belongs to the whole test process, so it is put back before anything is
    // checked; later tests would otherwise start in this one's folder.
    fs::current_path(previous);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(Path("-out.pdf")), "ViewerPreferences<</PageDirection/R2L");
    // Without "--" the same names are read as options, which makes the command line wrong.
    EXPECT_EQ(refused.status, 2);
}

} // namespace
