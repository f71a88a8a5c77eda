// velmoria-cli in the language that LANGUAGE, LC_ALL and LANG choose: English by default, Japanese
// from its catalog (beside the program in the build folder), the system's reasons from the C
// library's own catalogs. The window's texts are the same in both.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace {

const std::string Cli = VELMORIA_CLI;

// `text` with the offset in a warning of libqpdf as N: where an object lies says nothing here.
std::string WithOffsetAsN(std::string text)
{
    const std::string offset = ", offset ";
    if (const std::size_t at = text.find(offset); at != std::string::npos) {
        const std::size_t digits = at + offset.size();
        text.replace(digits, text.find_first_not_of("0123456789", digits) - digits, "N");
    }
    return text;
}

struct TLanguageCase {
    const char* name;
    std::vector<std::string> environment;
    bool japanese;
};

TEST(LanguageTest, TheUsualVariablesChooseEnglishOrJapanese)
{
    TTempDir dir;
    // A Japanese locale of the test's own (through LOCPATH): the system may have none made.
    const std::string locales = dir.Path("locales");
    std::filesystem::create_directory(locales);
    ASSERT_EQ(
        RunProgram({VELMORIA_LOCALEDEF, "-i", "ja_JP", "-f", "UTF-8", locales + "/ja_JP.UTF-8"})
            .status,
        0);
    const std::string in = dir.Path("in.pdf"), out = dir.Path("out.pdf");
    const std::string lost = dir.Path("no-folder/out.pdf");
    WriteFile(in, "<</ViewerPreferences<<>>>>");
    const std::string certified = dir.Path("certified.pdf"), signedPdf = dir.Path("signed.pdf");
    WriteFile(certified, SmallPdf("/Perms <</DocMDP <</Type /Sig /Reference [<</TransformMethod "
                                  "/DocMDP /TransformParams <</P 1 /V /1.2>>>>]>>>>"));
    WriteFile(signedPdf, SmallPdf("/AcroForm <</Fields [] /SigFlags 3>>"));
    const std::string leftToRight = dir.Path("l2r.pdf");
    WriteFile(leftToRight, SmallPdf("/ViewerPreferences 7 0 R"));
    // Warnings of libqpdf about an object that the update leaves alone: duplicated keys in the
    // form dictionary, which is read to see whether the file is signed.
    const std::string oneWarning = dir.Path("one-warning.pdf"), twoWarnings = dir.Path("two.pdf");
    WriteFile(oneWarning, SmallPdf("/AcroForm 8 0 R", "<</Fields [] /Fields []>>"));
    WriteFile(twoWarnings, SmallPdf("/AcroForm 8 0 R", "<</Fields [] /Fields [] /DA () /DA ()>>"));

    const TLanguageCase cases[] = {
        {"C", {"LANG=C"}, false},
        {"LANGUAGE over a UTF-8 C locale", {"LANG=C.UTF-8", "LANGUAGE=ja"}, true},
        {"LANG", {"LANG=ja_JP.UTF-8", "LOCPATH=" + locales}, true},
        {"LC_ALL over LANG", {"LANG=ja_JP.UTF-8", "LOCPATH=" + locales, "LC_ALL=C"}, false},
    };
    for (const TLanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TStartOptions options{.environment = c.environment};
        const auto run = [&](const std::vector<std::string>& arguments) {
            std::vector<std::string> argv{Cli};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            return RunProgram(argv, "", options);
        };
        const bool ja = c.japanese;

        const TProgramResult help = run({"--help"});
        EXPECT_TRUE(help.out.starts_with(ja ? "使い方: velmoria-cli" : "Usage: velmoria-cli"));
        EXPECT_NE(help.out.find(ja ? "終了ステータス:" : "Exit status:"), std::string::npos);

        const TProgramResult usage = run({"-x"});
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err, ja ? "velmoria-cli: 不明なオプション '-x'\n"
                                  "詳しくは 'velmoria-cli --help' を実行してください。\n"
                                : "velmoria-cli: unknown option '-x'\n"
                                  "Try 'velmoria-cli --help' for more information.\n");

        const TProgramResult report = run({in, out});
        EXPECT_EQ(report.err, "velmoria-cli: " + in + " -> " + out +
                                  (ja ? ": 1 箇所に挿入\n" : ": 1 insertion\n"));
        const TProgramResult streams = RunProgram({Cli, "-", "-"}, ReadFile(in), options);
        EXPECT_EQ(streams.err,
                  ja ? "velmoria-cli: 標準入力 -> 標準出力: 1 箇所に挿入\n"
                     : "velmoria-cli: standard input -> standard output: 1 insertion\n");

        // The step's text, then the file layer's reason or the system's.
        const std::string cannotCreate = ja ? "ファイル %s を作成できません" : "cannot create %s";
        const auto created = [&](const std::string& path) {
            std::string text = cannotCreate;
            return text.replace(text.find("%s"), 2, path);
        };
        const TProgramResult same = run({in, in});
        EXPECT_EQ(same.err, "velmoria-cli: " + created(in) + ". (" +
                                (ja ? "入力と同じファイルです" : "the same file as the input") +
                                ")\n");
        const TProgramResult system = run({in, lost});
        EXPECT_EQ(system.err, "velmoria-cli: " + created(lost) + ". (" +
                                  (ja ? "そのようなファイルやディレクトリはありません"
                                      : "No such file or directory") +
                                  ")\n");

#ifdef VELMORIA_STANDARD
        // The standard mode's own refusals and warnings, libqpdf's words in them as they are.
        const TProgramResult refusal = run({"--standard", certified, out});
        EXPECT_EQ(
            refusal.err,
            "velmoria-cli: " + certified +
                (ja ? " は変更を一切許さない形で認証されています (DocMDP /P 1)。何も書き込んで"
                      "いません.\n"
                    : " is certified to allow no change at all (DocMDP /P 1); nothing was "
                      "written.\n"));
        // The warnings: a fixed one, one about a value of the file, ones about a count (for one
        // and for two) with libqpdf's words in them.
        const std::string duplicated =
            " (object 8 0, offset N): dictionary has duplicated key /Fields; last occurrence "
            "overrides earlier ones\n";
        const struct {
            std::string in, english, japanese;
        } warnings[] = {
            {signedPdf, "signed: its signatures stay valid, but no longer cover the whole file\n",
             "署名があります: 署名は有効なままですが、ファイル全体には及ばなくなります\n"},
            {leftToRight, "/Direction /L2R replaced by /R2L\n",
             "/Direction /L2R を /R2L に置き換えます\n"},
            {oneWarning,
             "it already had 1 warning from libqpdf, left as they were; the first: " + oneWarning +
                 duplicated,
             "libqpdf の警告がすでに 1 件あり、そのままにしました。最初の警告: " + oneWarning +
                 duplicated},
            {twoWarnings,
             "it already had 2 warnings from libqpdf, left as they were; the first: " +
                 twoWarnings + duplicated,
             "libqpdf の警告がすでに 2 件あり、そのままにしました。最初の警告: " + twoWarnings +
                 duplicated},
        };
        for (const auto& w : warnings) {
            const TProgramResult warning = run({"--standard", "-q", w.in, out});
            EXPECT_EQ(WithOffsetAsN(warning.err),
                      (ja ? "velmoria-cli: 警告: " : "velmoria-cli: warning: ") + w.in + ": " +
                          (ja ? w.japanese : w.english));
        }
#endif
    }
}

} // namespace
