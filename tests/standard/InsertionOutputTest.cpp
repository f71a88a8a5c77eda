// The tool's own outputs, told by their bytes and libqpdf: --standard carries an output of the
// insertion over to the standard entry on its original, the insertion warns when it marks one
// again, and --restore gives the original of either mode's output back.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace {

const std::string Cli =
    std::getenv("VELMORIA_TEST_CLI") ? std::getenv("VELMORIA_TEST_CLI") : VELMORIA_CLI;
const std::string Qpdf = VELMORIA_QPDF;

const std::string Inline = "/ViewerPreferences<</FitWindow true>>";

// Runs `args`, which must succeed; a failure tells the program's status and what it said.
testing::AssertionResult Succeeds(const std::vector<std::string>& args)
{
    const TProgramResult result = RunProgram(args);
    if (result.status == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "exit status " << result.status << ": " << result.err;
}

// The /Direction that libqpdf reads in `path`, "" for none; whether it had to warn on the way.
std::string DirectionOf(const std::string& path, bool& warned)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    QPDFObjectHandle preferences = pdf.getRoot().getKey("/ViewerPreferences");
    const std::string direction = preferences.isDictionary() && preferences.hasKey("/Direction")
                                      ? preferences.getKey("/Direction").unparse()
                                      : "";
    warned = pdf.anyWarnings();
    return direction;
}

class InsertionOutputTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const std::string& name) const { return dir.Path(name); }

    // The fixtures: an original with an inline dictionary (two, when `twice`), and what the
    // tool's two modes make of it.
    void SetUp() override
    {
        WriteFile(Path("original.pdf"), SmallPdf(Inline));
        ASSERT_TRUE(Succeeds({Cli, Path("original.pdf"), Path("insertion.pdf")}));
        ASSERT_TRUE(Succeeds({Cli, "--standard", Path("original.pdf"), Path("standard.pdf")}));
        // Another program's file with the insertion's entry, which opens cleanly as it is.
        WriteFile(Path("other.pdf"), SmallPdf("/ViewerPreferences<</PageDirection/R2L>>"));
        // A file that libqpdf has to reconstruct, but not the insertion's output: a wrong
        // startxref.
        std::string damaged = SmallPdf(Inline);
        damaged[damaged.rfind("startxref\n") + 10] = '9';
        WriteFile(Path("damaged.pdf"), damaged);
        // Marked twice: stripping once leaves a file that libqpdf still reconstructs.
        ASSERT_TRUE(Succeeds({Cli, Path("insertion.pdf"), Path("twice.pdf")}));
        // A linearized file, whose startxref leads to the first page's cross-reference before
        // the catalog, and its insertion output: qpdf opens the dictionary after a space, which
        // moves inside it.
        const TProgramResult linearized =
            RunProgram({Qpdf, "--linearize", Path("original.pdf"), Path("linearized-base.pdf")});
        ASSERT_EQ(linearized.status, 0) << linearized.err;
        std::string joined = ReadFile(Path("linearized-base.pdf"));
        const std::size_t opening = joined.find("/ViewerPreferences << ");
        ASSERT_NE(opening, std::string::npos);
        joined.replace(opening, 22, "/ViewerPreferences<<  ");
        WriteFile(Path("linearized.pdf"), joined);
        ASSERT_TRUE(Succeeds({Cli, Path("linearized.pdf"), Path("linearized-insertion.pdf")}));
    }
};

TEST_F(InsertionOutputTest, StandardModeCarriesAnInsertionOutputOverToItsOriginal)
{
    const struct {
        const char* file;
        int status;
        const char* line;     // a part of what standard error says
        const char* prefixOf; // the file the output starts with, or none when refused
    } cases[] = {
        {"insertion", 0, "insertion.pdf is an output of the insertion: ", "original"},
        {"linearized-insertion", 0,
         "linearized-insertion.pdf is an output of the insertion: ", "linearized"},
        {"original", 0, "appended a revision: /Direction /R2L", "original"},
        {"standard", 0, "already says all that was asked", "standard"},
        {"other", 0, "appended a revision: /Direction /R2L", "other"},
        {"damaged", 1, "damaged (libqpdf had to repair it)", nullptr},
        {"twice", 1, "damaged (libqpdf had to repair it)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string in = Path(std::string(c.file) + ".pdf"), out = Path("out.pdf");
        std::filesystem::remove(out);
        const TProgramResult result = RunProgram({Cli, "--standard", in, out});
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("is an output of the insertion") != std::string::npos,
                  std::string(c.file).ends_with("insertion"))
            << result.err;
        if (c.prefixOf == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        const std::string prefix = ReadFile(Path(std::string(c.prefixOf) + ".pdf"));
        const std::string output = ReadFile(out);
        EXPECT_EQ(output.substr(0, prefix.size()), prefix);
        bool warned = true;
        EXPECT_EQ(DirectionOf(out, warned), "/R2L");
        EXPECT_FALSE(warned);
        const TProgramResult check = RunProgram({Qpdf, "--check", out});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    // The same with -q: the line is told all the same, since the output does not start with the
    // input's bytes; and an existing output is replaced only once the plan is read back.
    // The original is copied aside into the folder for temporary files, and nothing of it stays.
    // (Wine keeps its own in TMPDIR, and gives the Windows program a folder of its own.)
    const bool linux = std::getenv("VELMORIA_TEST_CLI") == nullptr;
    WriteFile(Path("out.pdf"), "kept");
    std::filesystem::create_directory(Path("tmp"));
    const TProgramResult quiet =
        RunProgram({Cli, "--standard", "-q", Path("insertion.pdf"), Path("out.pdf")}, "",
                   {.environment = linux ? std::vector<std::string>{"TMPDIR=" + Path("tmp")}
                                         : std::vector<std::string>{}});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_NE(quiet.err.find("is an output of the insertion"), std::string::npos) << quiet.err;
    EXPECT_EQ(ReadFile(Path("out.pdf")).substr(0, 9), "%PDF-1.7\n");
    EXPECT_TRUE(std::filesystem::is_empty(Path("tmp")));

    // --count tells the same, writing nothing.
    const TProgramResult counted =
        RunProgram({Cli, "--standard", "--count", Path("insertion.pdf")});
    EXPECT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, Path("insertion.pdf") + ": would append /Direction /R2L\n");
    EXPECT_NE(counted.err.find("the revision would follow its original"), std::string::npos)
        << counted.err;
}

TEST_F(InsertionOutputTest, TheInsertionWarnsWhenItMarksItsOwnOutputAgain)
{
    for (const char* file : {"insertion", "original", "other", "damaged", "standard"}) {
        SCOPED_TRACE(file);
        const TProgramResult result =
            RunProgram({Cli, Path(std::string(file) + ".pdf"), Path("again.pdf")});
        EXPECT_EQ(result.status, 0) << result.err;
        const bool warned = result.err.find("was already marked") != std::string::npos;
        EXPECT_EQ(warned, std::string(file) == "insertion") << result.err;
        if (warned) {
            EXPECT_NE(result.err.find("the insertion was made again (1 insertion)"),
                      std::string::npos)
                << result.err;
            EXPECT_NE(ReadFile(Path("again.pdf"))
                          .find("ViewerPreferences<</PageDirection/R2L/PageDirection/R2L"),
                      std::string::npos);
        }
    }
}

TEST_F(InsertionOutputTest, RestoreGivesTheOriginalOfEitherModesOutputBack)
{
    // The standard mode's output of an insertion output, of a file with object streams (a
    // cross-reference stream) with a layout, and of one that needs a password.
    ASSERT_TRUE(Succeeds({Cli, "--standard", Path("insertion.pdf"), Path("converted.pdf")}));
    const TProgramResult streams =
        RunProgram({Qpdf, "--object-streams=generate", Path("original.pdf"), Path("streams.pdf")});
    ASSERT_EQ(streams.status, 0) << streams.err;
    ASSERT_TRUE(Succeeds({Cli, "--standard", "--layout", "TwoPageRight", Path("streams.pdf"),
                          Path("streams-standard.pdf")}));
    const TProgramResult locked = RunProgram({Qpdf, "--encrypt", "user", "owner", "256", "--",
                                              Path("original.pdf"), Path("locked.pdf")});
    ASSERT_EQ(locked.status, 0) << locked.err;
    WriteFile(Path("password"), "user");
    ASSERT_TRUE(Succeeds({Cli, "--standard", "--password-file", Path("password"),
                          Path("locked.pdf"), Path("locked-standard.pdf")}));

    const struct {
        const char* file;
        const char* original; // what it gives back, or none when refused
        const char* line;
        bool password;
    } cases[] = {
        {"insertion", "original", "restored the original, without the inserted", false},
        {"linearized-insertion", "linearized", "restored the original, without the inserted",
         false},
        {"standard", "original", "restored the bytes before the revision", false},
        {"converted", "original", "restored the bytes before the revision", false},
        {"streams-standard", "streams", "restored the bytes before the revision", false},
        {"locked-standard", "locked", "restored the bytes before the revision", true},
        {"locked-standard", nullptr, "needs a password", false},
        {"original", nullptr, "is neither an output of the insertion nor", false},
        {"other", nullptr, "is neither an output of the insertion nor", false},
        {"damaged", nullptr, "is neither an output of the insertion nor", false},
        {"twice", nullptr, "is neither an output of the insertion nor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = Path("restored.pdf");
        WriteFile(out, "an existing output");
        std::vector<std::string> arguments = {Cli, "--restore"};
        if (c.password)
            arguments.insert(arguments.end(), {"--password-file", Path("password")});
        arguments.insert(arguments.end(), {Path(std::string(c.file) + ".pdf"), out});
        const TProgramResult result = RunProgram(arguments);
        EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
        if (c.original == nullptr) {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
            EXPECT_EQ(ReadFile(out), "an existing output");
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(ReadFile(out), ReadFile(Path(std::string(c.original) + ".pdf")));
    }

    // Batches and standard output, as the other modes take them.
    std::filesystem::create_directory(Path("back"));
    const TProgramResult batch =
        RunProgram({Cli, "--restore", "-q", "-o", Path("back"), Path("insertion.pdf"),
                    Path("original.pdf"), Path("standard.pdf")});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(ReadFile(Path("back/insertion.pdf")), ReadFile(Path("original.pdf")));
    EXPECT_EQ(ReadFile(Path("back/standard.pdf")), ReadFile(Path("original.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Path("back/original.pdf")));
    const TProgramResult piped = RunProgram({Cli, "--restore", Path("standard.pdf"), "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, ReadFile(Path("original.pdf")));
    for (const std::vector<std::string>& wrong :
         std::vector<std::vector<std::string>>{{"--restore", "-", "out.pdf"},
                                               {"--restore", "--standard", "a.pdf", "b.pdf"},
                                               {"--restore", "--count", "a.pdf"}}) {
        std::vector<std::string> argv = {Cli};
        argv.insert(argv.end(), wrong.begin(), wrong.end());
        EXPECT_EQ(RunProgram(argv).status, 2) << wrong[1];
    }
}

} // namespace
