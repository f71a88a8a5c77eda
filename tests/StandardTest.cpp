// velmoria-cli --standard end to end on fixtures that Debian's qpdf command makes at test time
// from one small PDF, read back with libqpdf as a viewer would.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "patch/PatchError.h"
#include "standard/RevisionWriter.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The program under test: this build's velmoria-cli, or the one VELMORIA_TEST_CLI names (the
// Windows build's, through Wine).
const std::string Cli =
    std::getenv("VELMORIA_TEST_CLI") ? std::getenv("VELMORIA_TEST_CLI") : VELMORIA_CLI;
const std::string Qpdf = VELMORIA_QPDF;

// A two-page PDF with a classic table, a /Lang to read back and `catalog` added to its catalog;
// object 7 holds viewer preferences that say /L2R, for the catalog to point to.
std::string SmallPdf(const std::string& catalog)
{
    // /Length counts the data alone, not the newlines around it: "0 0 m 90 90 l S" gives /Length
    // 15.
    auto stream = [](const std::string& data) {
        return "<</Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
    };
    // An object's number is its position in this list, counted from 1, and the references rely on
    // it: /Kids names 3 and 4, the two pages. An object put in the middle would shift the later
    // ones away from their references, and from /Info 8 0 R in the trailer.
    const std::vector<std::string> objects = {
        "<</Type /Catalog /Pages 2 0 R /Lang (ja-JP) " + catalog + ">>",
        "<</Type /Pages /Kids [3 0 R 4 0 R] /Count 2>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Contents 5 0 R>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 6 0 R>>",
        stream("0 0 m 90 90 l S"),
        stream("0 0 m 90 190 l S"),
        "<</HideToolbar true /Direction /L2R>>",
        "<</Title (Small)>>",
    };
    // The body and the rows of its cross-reference table grow side by side, because a row needs
    // the offset of its object, known once everything before it is in place.
    std::string pdf = "%PDF-1.7\n", table;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        // Taken before the object is added, pdf.size() is where the object starts: object 1
        // follows the 9-byte header, so its row begins 0000000009. With its final space and
        // newline a row is 20 bytes, the fixed length of a classic table's rows.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        table += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // One more than the eight objects, as the table also has a row for the free object 0. `pdf`
    // itself never receives the table, so its size below is the offset that startxref has to give.
    const std::string size = std::to_string(objects.size() + 1);
    return pdf + "xref\n0 " + size + "\n0000000000 65535 f \n" + table + "trailer\n<</Size " +
           size + " /Root 1 0 R /Info 8 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> " +
           "<0123456789ABCDEF0123456789ABCDEF>]>>\nstartxref\n" + std::to_string(pdf.size()) +
           "\n%%EOF\n";
}

// Preferences inside the catalog that say nothing of a direction, while object 7, which Indirect
// points to, already has one to replace.
const std::string Direct = "/ViewerPreferences <</FitWindow true>>";
const std::string Indirect = "/ViewerPreferences 7 0 R";
const std::string RightToLeft = "/ViewerPreferences <</Direction /R2L>>";
const std::string Signed = "/AcroForm <</Fields [] /SigFlags 3>>";
// A certification whose /P 1 permits no change, so the program has to refuse the file.
const std::string Certified = "/Perms <</DocMDP <</Type /Sig /Reference [<</TransformMethod "
                              "/DocMDP /TransformParams <</P 1 /V /1.2>>>>]>>>>";
// The space shows whether the password is taken whole and not cut at a blank.
const std::string Password = "sec ret";

// qpdf's options that encrypt with `bits`-bit keys; RC4 or AES for 128 bits, AES for 256.
std::vector<std::string> Encrypt(const std::string& user, const char* bits, bool aes = true,
                                 const char* also = "--object-streams=disable")
{
    // The order matters to qpdf: `also` stands before --encrypt because only encryption settings
    // may come between that and the closing "--". Fixture adds the file names after it.
    std::vector<std::string> options = {also, "--allow-weak-crypto", "--encrypt", user, "owner",
                                        bits};
    // Only 128 bits leave a choice of cipher, so `aes` has no effect for 256.
    if (std::string(bits) == "128")
        options.push_back(aes ? "--use-aes=y" : "--use-aes=n");
    options.push_back("--");
    return options;
}

// What a reader sees: the viewer preferences' /Direction, the page layout, /Lang, and each
// page's box and decoded contents.
struct TReading {
    // Names are kept as libqpdf writes them, slash included, as in "/R2L". A layout the catalog
    // lacks becomes "null", while direction stays empty when there is no preferences dictionary at
    // all.
    std::string direction, layout, lang;
    std::vector<std::string> pages;
    bool warned = false;
};

// Throws when libqpdf cannot open the file, for instance with a wrong password, and the test then
// fails.
TReading Read(const std::string& path, const std::string& password = "")
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str(), password.c_str());
    TReading reading;
    QPDFObjectHandle root = pdf.getRoot();
    // libqpdf looks through indirect references here, so a catalog pointing to object 7 reads like
    // one with the dictionary inline.
    QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
    if (preferences.isDictionary())
        reading.direction = preferences.getKey("/Direction").unparse();
    reading.layout = root.getKey("/PageLayout").unparse();
    reading.lang = root.getKey("/Lang").getUTF8Value();
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        // Decoded bytes, so the comparison does not depend on how qpdf compressed or encrypted the
        // stream.
        const auto contents = page.getObjectHandle().getKey("/Contents").getStreamData();
        reading.pages.push_back(
            page.getObjectHandle().getKey("/MediaBox").unparse() + " " +
            std::string(reinterpret_cast<const char*>(contents->getBuffer()), contents->getSize()));
    }
    // Asked last, because libqpdf loads objects on demand and may still warn while the pages are
    // read.
    reading.warned = pdf.anyWarnings();
    return reading;
}

// Gives each test its own folder and makes the inputs there: Fixture returns the path of a PDF, to
// be put on the command line and later handed to Read.
class StandardTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const std::string& name) const { return dir.Path(name); }

    // Writes the small PDF with `catalog`, passed through qpdf with `arguments` unless empty.
    std::string Fixture(const std::string& name, const std::string& catalog,
                        std::vector<std::string> arguments = {})
    {
        const std::string path = Path(name + ".pdf");
        // qpdf gets a separate source, name-base.pdf; either way the finished fixture is name.pdf.
        WriteFile(arguments.empty() ? path : Path(name + "-base.pdf"), SmallPdf(catalog));
        if (!arguments.empty()) {
            arguments.insert(arguments.begin(), Qpdf);
            arguments.push_back(Path(name + "-base.pdf"));
            arguments.push_back(path);
            // A failure is recorded without leaving the function: GoogleTest's fatal ASSERT macros
            // need one that returns void, and this one returns the path.
            const TProgramResult made = RunProgram(arguments);
            EXPECT_EQ(made.status, 0) << made.err;
        }
        return path;
    }

    void WritePasswordFile(const std::string& password)
    {
        // The newline is not part of the password; the user-password case succeeds only if the
        // program drops it.
        WriteFile(Path("password"), password + "\n");
    }
};

TEST_F(StandardTest, AppendsARevisionThatReadsRightToLeft)
{
    // One row for each form of input. The qpdf options shape the fixture, layout and password
    // become arguments unless empty, and warning is a piece of the text expected on standard
    // error.
    const struct {
        const char* name;
        std::string catalog;
        std::vector<std::string> qpdf;
        std::string layout, password, warning;
    } cases[] = {
        {"classic", Direct, {"--object-streams=disable"}, "", "", ""},
        {"右綴じの本", Direct, {}, "", "", ""},
        {"streams", Direct, {"--object-streams=generate"}, "TwoPageRight", "", ""},
        {"no-preferences", "", {"--object-streams=generate"}, "", "", ""},
        {"indirect-l2r", Indirect, {}, "", "", "/Direction /L2R replaced by /R2L"},
        {"indirect-streams", Indirect, {"--object-streams=generate"}, "", "", "replaced"},
        {"linearized", Direct, {"--linearize"}, "", "", "fast web view is lost"},
        {"rc4-128", Direct, Encrypt("", "128", false), "TwoPageRight", "", ""},
        {"aes-128", Direct, Encrypt("", "128"), "", "", ""},
        {"aes-256", Indirect, Encrypt("", "256"), "", "", "replaced"},
        {"aes-256-streams", Direct, Encrypt("", "256", true, "--object-streams=generate"), "", "",
         ""},
        {"user-password", Direct, Encrypt(Password, "256"), "", Password, ""},
        {"signed", Signed, {}, "", "", "signatures stay valid, but no longer cover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Fixture(c.name, c.catalog, c.qpdf);
        const std::string out = Path(std::string(c.name) + "-rtl.pdf");
        std::vector<std::string> args = {Cli, "--standard"};
        if (!c.layout.empty())
            args.insert(args.end(), {"--layout", c.layout});
        if (!c.password.empty()) {
            WritePasswordFile(c.password);
            args.insert(args.end(), {"--password-file", Path("password")});
        }
        args.insert(args.end(), {in, out});
        const TProgramResult result = RunProgram(args);
        // Fatal, because the checks below read the output file; it ends the whole test, not just
        // this row.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find(" -> " + out + ": appended a revision: /Direction /R2L"),
                  std::string::npos)
            << result.err;
        // Rows with an empty warning skip the prefix, and for them the search below matches at
        // once.
        if (!c.warning.empty()) {
            EXPECT_NE(result.err.find("warning: " + in + ": "), std::string::npos) << result.err;
        }
        EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;

        // A revision is added behind the old bytes and changes none of them, which is what lets a
        // signature over those bytes stay valid. So the input has to be an exact prefix of the
        // output.
        const std::string input = ReadFile(in), output = ReadFile(out);
        EXPECT_GT(output.size(), input.size());
        EXPECT_EQ(output.substr(0, input.size()), input) << "the input is not a prefix";

        // qpdf judges the structure independently of the program. Its text is searched as well, so
        // that a mere warning fails the row.
        const TProgramResult check = RunProgram({Qpdf, "--check", "--password=" + c.password, out});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;

        // Apart from what was asked, both readings must agree. Asked for TwoPageRight, the output
        // has to read "/TwoPageRight"; asked for no layout, it keeps the input's, be that "null".
        const TReading before = Read(in, c.password), after = Read(out, c.password);
        EXPECT_EQ(after.direction, "/R2L");
        EXPECT_EQ(after.layout, c.layout.empty() ? before.layout : "/" + c.layout);
        EXPECT_EQ(after.lang, "ja-JP");
        EXPECT_EQ(after.pages, before.pages);
        EXPECT_EQ(after.pages.size(), 2u);
        EXPECT_FALSE(after.warned);
    }
}

TEST_F(StandardTest, AFileThatAlreadySaysRightToLeftGetsAnIdenticalCopy)
{
    const std::string in = Fixture("rtl", RightToLeft, {"--object-streams=generate"});
    // Having nothing to append is a success, and the output is still written.
    const TProgramResult result = RunProgram({Cli, "--standard", in, Path("out.pdf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "velmoria-cli: " + in + " already says all that was asked; " +
                              Path("out.pdf") + " is an identical copy\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), ReadFile(in));

    // A layout it does not have yet is still appended.
    const TProgramResult layout =
        RunProgram({Cli, "--standard", "--layout=TwoPageRight", in, Path("out.pdf")});
    // The output of the first run was already there, so this run also replaces an existing file.
    EXPECT_EQ(layout.status, 0) << layout.err;
    EXPECT_NE(layout.err.find("appended a revision: /PageLayout /TwoPageRight"), std::string::npos);
    EXPECT_EQ(Read(Path("out.pdf")).layout, "/TwoPageRight");
}

TEST_F(StandardTest, RefusedFilesWriteNothing)
{
    const std::string locked = Fixture("locked", Direct, Encrypt(Password, "256"));
    std::string damaged = SmallPdf(Direct);
    // Adding 10 skips "startxref\n" itself, so the first digit of the table's offset changes: 554
    // becomes 954, past the end of the file.
    damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9"); // a wrong offset
    WriteFile(Path("damaged.pdf"), damaged);
    const std::string certified = Fixture("certified", Certified);
    // A password is given, but not the one `locked` was encrypted with, which sets the second case
    // apart from the first, where none is given.
    WritePasswordFile("wrong");

    // Each err is only the start of a message: for the damaged file, libqpdf's own words follow
    // the line break and are not compared.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{Cli, "--standard", locked, Path("out.pdf")},
         locked + " needs a password: give it with --password-file FILE; nothing was written."},
        {{Cli, "--standard", "--password-file", Path("password"), locked, Path("out.pdf")},
         "the password from --password-file does not open " + locked + "; nothing was written."},
        {{Cli, "--standard", Path("damaged.pdf"), Path("out.pdf")},
         Path("damaged.pdf") + " is damaged (libqpdf had to repair it); nothing was written:\n  "},
        {{Cli, "--standard", certified, Path("out.pdf")},
         certified + " is certified to allow no change at all (DocMDP /P 1); nothing was "
                     "written."},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so a run that emptied or replaced the output before refusing
        // would be noticed.
        WriteFile(Path("out.pdf"), "an earlier output");
        const TProgramResult result = RunProgram(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("velmoria-cli: " + c.err, 0), 0u) << result.err;
        EXPECT_EQ(ReadFile(Path("out.pdf")), "an earlier output");
    }
    // libqpdf's repair must stay in memory and not reach the input on disk.
    EXPECT_EQ(ReadFile(Path("damaged.pdf")), damaged);

    // The input is held while its revision is planned, so an output naming it is refused.
    const std::string classic = Fixture("classic", Direct), before = ReadFile(classic);
    const TProgramResult same = RunProgram({Cli, "--standard", classic, classic});
    EXPECT_EQ(same.status, 1);
    // The Japanese message says that the file cannot be created.
    EXPECT_NE(same.err.find("ファイル " + classic + " を作成できません"), std::string::npos);
    EXPECT_EQ(ReadFile(classic), before);
}

TEST_F(StandardTest, StreamsBatchesAndCounting)
{
    const std::string classic = Fixture("classic", Direct);
    const std::string rtl = Fixture("rtl", RightToLeft);

    const TProgramResult piped = RunProgram({Cli, "--standard", "-q", classic, "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    // Standard output has to carry the document alone, starting with the input's bytes; any report
    // mixed in would break the prefix or the reading below.
    EXPECT_EQ(piped.out.substr(0, ReadFile(classic).size()), ReadFile(classic));
    WriteFile(Path("piped.pdf"), piped.out);
    EXPECT_EQ(Read(Path("piped.pdf")).direction, "/R2L");

    const TProgramResult device = RunProgram({Cli, "--standard", "-q", classic, "/dev/null"});
    EXPECT_EQ(device.status, 0) << device.err;
    // /dev/full can be opened but fails every write for lack of space, so this reaches the error
    // of writing, not of creating. The message says that the file cannot be written.
    const TProgramResult full = RunProgram({Cli, "--standard", "-q", classic, "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("ファイル /dev/full に書き込めません"), std::string::npos) << full.err;

    fs::create_directory(Path("out"));
    const TProgramResult batch =
        RunProgram({Cli, "--standard", "-o", Path("out"), classic, Path("none.pdf"), rtl});
    // One missing file is enough for status 1. It stands before `rtl`, whose copy therefore shows
    // that the batch carried on.
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(Read(Path("out/classic.pdf")).direction, "/R2L");
    EXPECT_EQ(ReadFile(Path("out/rtl.pdf")), ReadFile(rtl));
    EXPECT_FALSE(fs::exists(Path("out/none.pdf")));

    // Counting takes inputs only, and its lines follow their order on the command line.
    const TProgramResult count = RunProgram({Cli, "--standard", "--count", classic, rtl});
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.out, classic + ": would append /Direction /R2L\n" + rtl +
                             ": nothing to append, it already says all that was asked\n");
}

TEST_F(StandardTest, WrongCommandLines)
{
    // The first two lines use options of the standard mode without --standard; then come an
    // unknown layout, a missing value and, last, "-" in two places where this mode does not take
    // it.
    const std::vector<std::vector<std::string>> wrong = {
        {Cli, "--layout", "TwoPageRight", "a.pdf", "b.pdf"},
        {Cli, "--password-file", "p", "a.pdf", "b.pdf"},
        {Cli, "--standard", "--layout", "Sideways", "a.pdf", "b.pdf"},
        {Cli, "--standard", "--layout"},
        {Cli, "--standard", "-", "b.pdf"},
        {Cli, "--standard", "--count", "a.pdf", "-"},
    };
    for (const auto& args : wrong) {
        const TProgramResult result = RunProgram(args);
        // Status 2 means a faulty command line, 1 a file that failed. The test makes none of these
        // files, so 2 also shows that the line was rejected before a missing input could matter.
        // The shortest line has three words, so args[2] exists.
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
}

TEST(RevisionWriterTest, StreamOffsetsAreAsWideAsTheLargestOffset)
{
    // With .size 9 the next free object number is 9. The cross-reference stream takes it for
    // itself, so /Size becomes 10.
    const TRevisionTrailer trailer{.previous = 5'000'000'000, .size = 9, .entries = {}};
    const std::int64_t large = 5'000'000'000; // past 4 GiB: five bytes
    const std::string stream =
        WriteRevision(large, true, {{1, 0, "<<>>"}}, TXrefKind::Stream, trailer);
    // /Index lists pairs of first number and count: one entry from object 1 and one from object 9,
    // the stream itself. The middle width is 5 because 5'000'000'000 does not fit in four bytes,
    // which end at 4'294'967'295.
    EXPECT_NE(stream.find("/Index [1 1 9 1] /W [1 5 1]"), std::string::npos) << stream;
    EXPECT_NE(stream.find("\n9 0 obj\n<</Type /XRef /Size 10 /Prev 5000000000"), std::string::npos);

    const std::string table =
        WriteRevision(1000, false, {{1, 0, "<<>>"}, {7, 2, "<<>>"}}, TXrefKind::Table, trailer);
    // Here the second argument is false and the revision opens with a newline, so object 1 starts
    // at 1001, not 1000.
    EXPECT_EQ(table.rfind("\n1 0 obj\n<<>>\nendobj\n", 0), 0u);
    // Object 1 takes 20 bytes, from "1 0 obj" to the newline after "endobj", so object 7 starts at
    // 1021. The numbers are not consecutive, hence two subsections, and generation 2 appears as
    // 00002.
    EXPECT_NE(table.find("xref\n1 1\n0000001001 00000 n \n7 1\n0000001021 00002 n \n"),
              std::string::npos)
        << table;
    // A classic table has ten digits for an offset and 10'000'000'000 needs eleven, so it must
    // throw and not write a row of the wrong length.
    EXPECT_THROW(WriteRevision(10'000'000'000, true, {{1, 0, "<<>>"}}, TXrefKind::Table, trailer),
                 EPatchError);
}

} // namespace
