/*
 * Runs the built velmoria-cli as a separate process and checks what a user or script would see:
 * exit status, both output streams and the files left behind. Each test puts small inputs in a
 * fresh folder, hands their paths to RunProgram and compares the results, often as whole messages,
 * so a change of wording has to be made here too. Status 0 covers success, even with nothing to
 * insert, 1 a file that failed, and 2 a command line that cannot be carried out. Inputs can be
 * mere fragments of a PDF, since the plain mode matches text and not document structure.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/LockHolder.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string Cli = VELMORIA_CLI;
const std::string Pdf = "<</ViewerPreferences<<>>>>";
// The insertion goes right behind the "<<" that opens the preferences; everything around it stays
// as it was.
const std::string Patched = "<</ViewerPreferences<</PageDirection/R2L>>>>";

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
    // The report belongs on standard error, which leaves standard output free for a document.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmoria-cli: " + Path("in.pdf") + " -> " + Path("out.pdf") + ": 1 insertion\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), Patched);

    const TProgramResult quiet = RunProgram({Cli, "-q", Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(CliTest, WarnsWhenThereIsNothingToInsertSayingWhatTheFileHolds)
{
    // Kept apart because it ends the message both for a copy and for a count.
    const std::string hint = " (--standard sets /Direction /R2L in any PDF)";
    // `holds` is the part shared by the three messages checked below. In the boundary row 32 bytes
    // of text and 262'104 spaces put the second key at 262'136, so 8 of its 18 bytes lie before
    // the 256 KiB mark and 10 after it. The earlier "12 R" lacks a generation number, so it must
    // not be reported as a reference.
    const struct {
        const char* name;
        std::string pdf, holds;
    } cases[] = {
        {"plain", "%PDF-1.4 <</Type/Catalog>>",
         "holds no inline viewer-preferences dictionary, nor /ViewerPreferences in any other form "
         "in plain text"},
        {"space", "%PDF-1.4 <</Type/Catalog /ViewerPreferences\r\n <</FitWindow true>>>>",
         "holds \"/ViewerPreferences <<\", a dictionary opened after a space, which the "
         "insertion does not match"},
        {"reference", "%PDF-1.4 <</Type/Catalog /ViewerPreferences 12 0 R>>",
         "holds \"/ViewerPreferences 12 0 R\", an indirect reference, which the insertion does "
         "not follow"},
        // The key across two blocks of the copy, and a look-alike before it.
        {"boundary",
         "%PDF-1.4 /ViewerPreferences 12 R" + std::string(256 * 1024 - 40, ' ') +
             "/ViewerPreferences  <<>>",
         "holds \"/ViewerPreferences <<\", a dictionary opened after a space, which the "
         "insertion does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Path((std::string(c.name) + ".pdf").c_str());
        WriteFile(in, c.pdf);
        const TProgramResult result = RunProgram({Cli, in, Path("out.pdf")});
        // Nothing to insert is a warning and not a failure: the copy is still made, byte for byte.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "velmoria-cli: warning: " + in + " " + c.holds + "; " +
                                  Path("out.pdf") + " is an unchanged copy" + hint + "\n");
        EXPECT_EQ(ReadFile(Path("out.pdf")), c.pdf);

        // A count writes no file, so its warning is the same text without the part about the copy.
        const TProgramResult count = RunProgram({Cli, "--count", in});
        EXPECT_EQ(count.out, in + ": 0\n");
        EXPECT_EQ(count.err, "velmoria-cli: warning: " + in + " " + c.holds + hint + "\n");

        // Standard input is looked at as it passes, as a file is.
        const TProgramResult piped = RunProgram({Cli, "--count", "-"}, c.pdf);
        EXPECT_EQ(piped.err, "velmoria-cli: warning: standard input " + c.holds + hint + "\n");
    }
}

TEST_F(CliTest, FailuresGoToStandardErrorWithTheirFullStopAndReason)
{
    const std::string input = Path("in.pdf");
    WriteFile(input, "%PDF");
    // The link has another name but leads to the input, so only a check of the file itself, not of
    // its path, can find them to be the same.
    fs::create_symlink(input, Path("link.pdf"));
    fs::create_directory(Path("folder"));
    // 300 characters are more than the 255 bytes Linux file systems commonly allow for a name, so
    // the open fails for a reason other than a missing file.
    const std::string tooLong = Path(std::string(300, 'n').c_str());
    // The text in parentheses is mostly the system's own reason. The last row differs from the
    // others: /dev/full opens and fails only when written to, and a second line says that what was
    // written stays there.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{Cli, Path("none.pdf"), Path("out.pdf")}, "cannot find " + Path("none.pdf") + "."},
        {{Cli, Path("folder"), Path("out.pdf")},
         "cannot open " + Path("folder") + ". (Is a directory)"},
        {{Cli, tooLong, Path("out.pdf")}, "cannot open " + tooLong + ". (File name too long)"},
        {{Cli, input, Path("no/out.pdf")},
         "cannot create " + Path("no/out.pdf") + ". (No such file or directory)"},
        {{Cli, input, Path("folder")}, "cannot create " + Path("folder") + ". (Is a directory)"},
        {{Cli, input, input}, "cannot create " + input + ". (the same file as the input)"},
        {{Cli, input, Path("link.pdf")},
         "cannot create " + Path("link.pdf") + ". (the same file as the input)"},
        {{Cli, "-q", input, "/dev/full"},
         "cannot write /dev/full. (No space left on device)\nvelmoria-cli: /dev/full keeps what "
         "was written to it"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgram(c.args);
        EXPECT_EQ(result.status, 1) << c.err;
        EXPECT_EQ(result.err, "velmoria-cli: " + c.err + "\n");
    }
    // Two rows name the input as the output, directly and through the link; had either been opened
    // for writing, the content would be gone.
    EXPECT_EQ(ReadFile(input), "%PDF");
    // The rows that ask for out.pdf all fail at the input, so no output may have been started.
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
}

TEST_F(CliTest, InputHeldByAnotherProgramIsRefused)
{
    WriteFile(Path("in.pdf"), Pdf);
    // Stays in scope to the end of the test, so it is still there while the program runs.
    TLockHolder holder(Path("in.pdf"));
    const TProgramResult result = RunProgram({Cli, Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "velmoria-cli: cannot open " + Path("in.pdf") + ". (held by another program)\n");
}

TEST_F(CliTest, BatchGoesOnPastAFailingFile)
{
    WriteFile(Path("a.pdf"), Pdf);
    WriteFile(Path("b.pdf"), "plain");
    fs::create_directory(Path("out"));
    // The missing file stands between two good ones: b.pdf coming out shows that the batch went
    // on, and the status still reports the failure.
    const TProgramResult result =
        RunProgram({Cli, "-o", Path("out"), Path("a.pdf"), Path("missing.pdf"), Path("b.pdf")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(Path("out/a.pdf")), Patched);
    EXPECT_EQ(ReadFile(Path("out/b.pdf")), "plain");
    EXPECT_FALSE(fs::exists(Path("out/missing.pdf")));
    EXPECT_NE(result.err.find("cannot find " + Path("missing.pdf") + ".\n"), std::string::npos);
    EXPECT_NE(result.err.find(Path("a.pdf") + " -> " + Path("out/a.pdf") + ": 1 insertion"),
              std::string::npos);
    EXPECT_NE(result.err.find("warning: " + Path("b.pdf")), std::string::npos);
}

TEST_F(CliTest, BatchIntoTheFilesOwnFolderRefusesToOverwriteThem)
{
    WriteFile(Path("a.pdf"), Pdf);
    fs::create_directory(Path("x"));
    WriteFile(Path("x/a.pdf"), "other a");
    // Outputs take only the file's own name, so both inputs aim at a.pdf in the test folder. The
    // first would overwrite itself and cannot be created; the second is skipped as a repeated
    // name.
    const TProgramResult result = RunProgram({Cli, "-o", Path(""), Path("a.pdf"), Path("x/a.pdf")});
    EXPECT_EQ(result.status, 1);
    // Still the original content, neither patched nor replaced by "other a".
    EXPECT_EQ(ReadFile(Path("a.pdf")), Pdf);
    EXPECT_NE(result.err.find("cannot create "), std::string::npos);
    EXPECT_NE(result.err.find("skipped"), std::string::npos) << "a second file of the same name";
}

TEST_F(CliTest, StandardInputToStandardOutput)
{
    // The second argument of RunProgram is what the program reads from standard input.
    const TProgramResult result = RunProgram({Cli, "-", "-"}, "%PDF " + Pdf);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "%PDF " + Patched);
    EXPECT_EQ(result.err, "velmoria-cli: standard input -> standard output: 1 insertion\n");

    const TProgramResult toFile = RunProgram({Cli, "-q", "-", Path("out.pdf")}, Pdf);
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(ReadFile(Path("out.pdf")), Patched);
}

TEST_F(CliTest, CountReportsInsertionsAndWritesNothing)
{
    // Two copies of Pdf count one each and the lower-case key makes three, so the match ignores
    // case.
    WriteFile(Path("three.pdf"), Pdf + Pdf + "/viewerpreferences<<");
    WriteFile(Path("none.pdf"), "plain");
    const TProgramResult result = RunProgram(
        {Cli, "--count", Path("three.pdf"), Path("none.pdf"), Path("missing.pdf"), "-"}, Pdf);
    EXPECT_EQ(result.status, 1);
    // Results go to standard output in the order of the arguments. The missing file has no line
    // there, only its error on the other stream, so a script reads nothing but counts.
    EXPECT_EQ(result.out,
              Path("three.pdf") + ": 3\n" + Path("none.pdf") + ": 0\nstandard input: 1\n");
    EXPECT_EQ(result.err, "velmoria-cli: warning: " + Path("none.pdf") +
                              " holds no inline viewer-preferences dictionary, nor "
                              "/ViewerPreferences in any other form in plain text (--standard "
                              "sets /Direction /R2L in any PDF)\nvelmoria-cli: cannot find " +
                              Path("missing.pdf") + ".\n");
    EXPECT_EQ(ReadFile(Path("three.pdf")), Pdf + Pdf + "/viewerpreferences<<");
}

TEST_F(CliTest, UsageHelpAndVersion)
{
    const TProgramResult help = RunProgram({Cli, "--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 matches only at the very start, so the usage line has to come first.
    EXPECT_EQ(help.out.rfind("Usage: velmoria-cli [-q] INPUT OUTPUT\n", 0), 0u);

    const TProgramResult version = RunProgram({Cli, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velmoria-cli ", 0), 0u);

    // --help and --version win over anything else on the line, mistakes included.
    const std::vector<std::vector<std::string>> helped = {
        {Cli, "--standard", "--help"},           {Cli, "--bogus", "--help"},
        {Cli, "-c", "-o", "d", "a", "-h"},       {Cli, "--standard", "-", "out.pdf", "--version"},
        {Cli, "--version", "--layout=Sideways"},
    };
    for (const auto& args : helped) {
        const TProgramResult result = RunProgram(args);
        EXPECT_EQ(result.status, 0) << args[1] << ": " << result.err;
        // No row holds both a help option and --version, so the presence of --version decides
        // which text to expect.
        const bool version = std::ranges::find(args, "--version") != args.end();
        EXPECT_EQ(result.out.rfind(version ? "velmoria-cli " : "Usage: ", 0), 0u) << args[1];
    }

    // Among these are -o without inputs, -o with standard input, which has no name to give a file
    // in the folder, and -c together with -o.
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
        // The first row has no argument after the program, so the number of words identifies the
        // row, where args[1] would read past its end.
        EXPECT_EQ(result.status, 2) << args.size();
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
}

TEST_F(CliTest, DoubleDashAllowsFileNamesThatStartWithADash)
{
    // No slash before the key and nothing after "<<": the insertion needs neither, and here it
    // lands at the very end of the file.
    WriteFile(Path("-in.pdf"), "ViewerPreferences<<");
    const auto previous = fs::current_path();
    // The names must begin with a dash, so they have to be relative; the program inherits this
    // folder as its own.
    fs::current_path(Path(""));
    const auto result = RunProgram({Cli, "-q", "--", "-in.pdf", "-out.pdf"});
    const auto refused = RunProgram({Cli, "-in.pdf", "-out.pdf"});
    // Restored before anything is checked, so later tests do not start in a folder that is removed
    // with this one.
    fs::current_path(previous);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(Path("-out.pdf")), "ViewerPreferences<</PageDirection/R2L");
    // Without "--" the same name is taken for an option, which makes it a faulty command line.
    EXPECT_EQ(refused.status, 2);
}

#ifdef VELMORIA_STANDARD
// velmoria-cli loads the standard mode's module from beside itself only for --standard; without
// it, --standard says so and the rest works; a module that cannot be loaded fails the file and
// leaves no output.
TEST_F(CliTest, StandardNeedsItsModuleAndNothingElseDoes)
{
    const std::string cli = Path("velmoria-cli");
    // Only the program is copied, so its new folder holds no module beside it.
    fs::copy_file(Cli, cli);
    WriteFile(Path("in.pdf"), Pdf);

    const TProgramResult missing = RunProgram({cli, "--standard", Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "velmoria-cli: --standard is not available: velmoria-standard.so could "
                           "not be loaded (No such file or directory)\n");
    // Help needs no module, even with --standard on the line.
    EXPECT_EQ(RunProgram({cli, "--standard", "--help"}).status, 0);
    EXPECT_EQ(RunProgram({cli, "-q", Path("in.pdf"), Path("out.pdf")}).status, 0);
    EXPECT_EQ(ReadFile(Path("out.pdf")), "<</ViewerPreferences<</PageDirection/R2L>>>>");
    // Removed so that the last check speaks of the failed run and not of this one.
    fs::remove(Path("out.pdf"));

    // Now the module is found but is no shared library: the file fails with status 1, where a
    // missing module gave 2.
    WriteFile(Path("velmoria-standard.so"), "not a module");
    const TProgramResult broken = RunProgram({cli, "--standard", Path("in.pdf"), Path("out.pdf")});
    EXPECT_EQ(broken.status, 1);
    // The loader's reason in the parentheses is left open, as its wording is not the program's.
    EXPECT_NE(broken.err.find("velmoria-cli: --standard is not available: velmoria-standard.so "
                              "could not be loaded ("),
              std::string::npos)
        << broken.err;
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
}
#endif

} // namespace
