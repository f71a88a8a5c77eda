#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace {

const std::string Cli = VELMORIA_CLI;

TEST(Cli, PatchesAFileAndSaysNothing)
{
    TTempDir dir;
    WriteFile(dir.Path("in.pdf"), "<</ViewerPreferences<<>>>>");
    const TProgramResult result = RunProgram({Cli, dir.Path("in.pdf"), dir.Path("out.pdf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(dir.Path("out.pdf")), "<</ViewerPreferences<</PageDirection/R2L>>>>");
}

TEST(Cli, FailuresGoToStandardErrorWithTheirFullStop)
{
    TTempDir dir;
    const std::string input = dir.Path("in.pdf");
    WriteFile(input, "%PDF");
    struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{Cli, dir.Path("none.pdf"), dir.Path("out.pdf")}, 1,
         "velmoria-cli: ファイル " + dir.Path("none.pdf") + " が見つかりません.\n"},
        {{Cli, input, dir.Path("no/out.pdf")}, 1,
         "velmoria-cli: ファイル " + dir.Path("no/out.pdf") + " を作成できません.\n"},
        {{Cli, input, input}, 1, "velmoria-cli: ファイル " + input + " を作成できません.\n"},
        {{Cli, input, "/dev/full"}, 1, "velmoria-cli: ファイル /dev/full に書き込めません.\n"},
    };
    for (const auto& c : cases) {
        const TProgramResult result = RunProgram(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[2];
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(ReadFile(input), "%PDF");
}

TEST(Cli, UsageHelpAndVersion)
{
    const TProgramResult help = RunProgram({Cli, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: velmoria-cli INPUT OUTPUT"), std::string::npos);

    const TProgramResult version = RunProgram({Cli, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("velmoria-cli ", 0), 0u);

    for (const std::vector<std::string>& wrong : {std::vector<std::string>{Cli},
                                                  {Cli, "a.pdf"},
                                                  {Cli, "a", "b", "c"},
                                                  {Cli, "--bogus", "a", "b"}}) {
        const TProgramResult result = RunProgram(wrong);
        EXPECT_EQ(result.status, 2) << wrong.size();
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
}

TEST(Cli, DoubleDashAllowsFileNamesThatStartWithADash)
{
    TTempDir dir;
    WriteFile(dir.Path("-in.pdf"), "ViewerPreferences<<");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path(""));
    const auto result = RunProgram({Cli, "--", "-in.pdf", "-out.pdf"});
    const auto refused = RunProgram({Cli, "-in.pdf", "-out.pdf"});
    std::filesystem::current_path(previous);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(dir.Path("-out.pdf")), "ViewerPreferences<</PageDirection/R2L");
    EXPECT_EQ(refused.status, 2);
}

} // namespace
