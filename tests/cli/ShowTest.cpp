// velmoria-cli --show: what a file says of its reading order, as lines and as JSON Lines, on
// fixtures made from one small PDF by the tool itself and by Debian's qpdf.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace {

// VELMORIA_TEST_CLI, when set, names the program to test in place of the path built in. The loop
// over the cases below also takes its being set as the sign of a Windows program.
const std::string Cli =
    std::getenv("VELMORIA_TEST_CLI") ? std::getenv("VELMORIA_TEST_CLI") : VELMORIA_CLI;
const std::string Qpdf = VELMORIA_QPDF;

// A direct dictionary with no /Direction, so a file made from it shows a null direction until the
// tool changes it.
const std::string Inline = "/ViewerPreferences<</FitWindow true>>";

class ShowTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const std::string& name) const { return dir.Path(name); }

    // Makes a fixture with one command. ASSERT_EQ needs a void function and returns from this one
    // only, so after a failed command the test is marked failed but goes on to its next step.
    void Run(const std::vector<std::string>& arguments)
    {
        const TProgramResult made = RunProgram(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
    }
};

TEST_F(ShowTest, JsonLinesTellWhatEachFileSays)
{
    WriteFile(Path("unmarked.pdf"), SmallPdf(Inline));
    // Needs unmarked.pdf on disk. Without options the output has one inline /PageDirection entry
    // and no /Direction; with --standard, in the next run, it is the reverse: /Direction /R2L and
    // no such entry.
    Run({Cli, Path("unmarked.pdf"), Path("insertion.pdf")});
    Run({Cli, "--standard", Path("unmarked.pdf"), Path("standard.pdf")});
    // The viewer preferences of object 7, which say /L2R.
    WriteFile(Path("l2r.pdf"), SmallPdf("/ViewerPreferences 7 0 R"));
    WriteFile(Path("two-page-right.pdf"),
              SmallPdf("/PageLayout /TwoPageRight /ViewerPreferences <</Direction /R2L>>"));
    // qpdf takes the user password, the owner password and the key length, and "--" ends these
    // options. As the user password is not empty, reading the file takes a password.
    Run({Qpdf, "--encrypt", "user", "owner", "256", "--", Path("unmarked.pdf"),
         Path("encrypted.pdf")});
    // An entry with the same key that did not come from the tool's insertion: it is counted, yet
    // insertion_output stays false.
    WriteFile(Path("other.pdf"), SmallPdf("/ViewerPreferences<</PageDirection/R2L>>"));
    // A Shift-JIS name, which JSON can only carry escaped.
    WriteFile(Path("\x93\xfa.pdf"), SmallPdf(Inline));

    // The order here is both that of the arguments and that of the expected lines. missing.pdf is
    // never written, which gives the "cannot find" error.
    const struct {
        const char* file;
        const char* json; // after "file"
    } cases[] = {
        {"unmarked.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":0,"
                         "\"insertion_output\":false,\"error\":null"},
        {"insertion.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":1,"
                          "\"insertion_output\":true,\"error\":null"},
        {"standard.pdf", "\"direction\":\"R2L\",\"page_layout\":null,\"page_direction_entries\":0,"
                         "\"insertion_output\":false,\"error\":null"},
        {"l2r.pdf", "\"direction\":\"L2R\",\"page_layout\":null,\"page_direction_entries\":0,"
                    "\"insertion_output\":false,\"error\":null"},
        {"two-page-right.pdf", "\"direction\":\"R2L\",\"page_layout\":\"TwoPageRight\","
                               "\"page_direction_entries\":0,\"insertion_output\":false,"
                               "\"error\":null"},
        {"encrypted.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":0,"
                          "\"insertion_output\":false,\"error\":\"it needs a password: give it "
                          "with --password-file FILE\""},
        {"other.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":1,"
                      "\"insertion_output\":false,\"error\":null"},
        {"missing.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":0,"
                        "\"insertion_output\":false,\"error\":\"cannot find %s.\""},
        {"\x93\xfa.pdf", "\"direction\":null,\"page_layout\":null,\"page_direction_entries\":0,"
                         "\"insertion_output\":false,\"error\":null"},
    };
    std::vector<std::string> arguments = {Cli, "--show", "--json"};
    std::string expected;
    for (const auto& c : cases) {
        // Windows names are UTF-16 and cannot hold such bytes: not for the Windows program.
        if (std::getenv("VELMORIA_TEST_CLI") != nullptr && std::string(c.file) == "\x93\xfa.pdf")
            continue;
        arguments.push_back(Path(c.file));
        const std::string name =
            Path(std::string(c.file) == "\x93\xfa.pdf" ? "\\udc93\\udcfa.pdf" : c.file);
        std::string json = c.json;
        // Only the missing file's message holds %s, for its full path, which is known only once
        // the temporary directory exists.
        if (const std::size_t at = json.find("%s"); at != std::string::npos)
            json.replace(at, 2, name);
        expected += "{\"file\":\"" + name + "\"," + json + "}\n";
    }
    const TProgramResult shown = RunProgram(arguments, "", {.environment = {"LC_ALL=C"}});
    // As --count: 1 once a file could not be read.
    EXPECT_EQ(shown.status, 1) << shown.err;
    EXPECT_EQ(shown.out, expected);
    // The two failures are told in the JSON alone, under "error".
    EXPECT_EQ(shown.err, "");

    // The lines say the same; the password opens the encrypted file.
    WriteFile(Path("password"), "user");
    const TProgramResult lines =
        RunProgram({Cli, "--show", "--password-file", Path("password"), Path("encrypted.pdf"),
                    Path("insertion.pdf"), Path("two-page-right.pdf")},
                   "", {.environment = {"LC_ALL=C"}});
    EXPECT_EQ(lines.status, 0) << lines.err;
    // One entry takes the singular and none the plural. Names keep their slash here, while the
    // JSON drops it.
    EXPECT_EQ(lines.out,
              Path("encrypted.pdf") +
                  ": no /Direction; no /PageLayout; 0 inline /PageDirection entries\n" +
                  Path("insertion.pdf") +
                  ": no /Direction; no /PageLayout; 1 inline /PageDirection entry; an output of "
                  "the insertion (--restore gives its original back)\n" +
                  Path("two-page-right.pdf") +
                  ": /Direction /R2L; /PageLayout /TwoPageRight; 0 inline /PageDirection "
                  "entries\n");
}

TEST_F(ShowTest, WrongCommandLines)
{
    // Status 2 marks a refused command line, apart from the 1 that an unreadable file gives above.
    // The last case has --json without --show.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--show"},
                                               {"--show", "--standard", "a.pdf"},
                                               {"--show", "--count", "a.pdf"},
                                               {"--show", "-o", ".", "a.pdf"},
                                               {"--show", "-"},
                                               {"--json", "a.pdf", "b.pdf"}}) {
        std::vector<std::string> argv = {Cli};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const TProgramResult result = RunProgram(argv);
        EXPECT_EQ(result.status, 2) << arguments[1];
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
