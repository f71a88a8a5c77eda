// velmoria-cli --standard end to end on fixtures that Debian's qpdf command makes at test time
// from one small PDF, read back with libqpdf as a viewer would.

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"
#include "standard/LinkedQpdfWork.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardCopy.h"
#include "standard/StandardRefusal.h"
#include "tests/RunProgram.h"
#include "tests/SmallPdf.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The program under test: this build's velmoria-cli, or the one VELMORIA_TEST_CLI names (the
// Windows build's, through Wine).
const std::string Cli =
    std::getenv("VELMORIA_TEST_CLI") ? std::getenv("VELMORIA_TEST_CLI") : VELMORIA_CLI;
const std::string Qpdf = VELMORIA_QPDF;
const std::string Mutool = VELMORIA_MUTOOL;

const std::string Direct = "/ViewerPreferences <</FitWindow true>>";
// A catalog string long enough to be held apart from the rest of the catalog's text, with bytes
// that a literal string escapes, and longer than the 256 KiB blocks that a written revision is
// read back in.
const std::string LongString =
    " /Long (" + std::string(150000, 'x') + "\\(\\)\\\\" + std::string(150000, 'y') + ")";
const std::string Indirect = "/ViewerPreferences 7 0 R";
const std::string RightToLeft = "/ViewerPreferences <</Direction /R2L>>";
const std::string Signed = "/AcroForm <</Fields [] /SigFlags 3>>";
const std::string Certified = "/Perms <</DocMDP <</Type /Sig /Reference [<</TransformMethod "
                              "/DocMDP /TransformParams <</P 1 /V /1.2>>>>]>>>>";
const std::string Password = "sec ret";
// A signature dictionary held in the catalog itself, whose /Contents a reader takes as written
// even in an encrypted file; beside it /Lang, a string that is encrypted.
const std::string SignatureContents = "<3082010A0282010100C0FFEE>";
const std::string UsageRights = "/Perms <</UR3 <</Type /Sig /Filter /Adobe.PPKLite /ByteRange "
                                "[0 10 20 30] /Contents " +
                                SignatureContents + " /M (D:20240101000000Z)>>>>";
const std::string CertifiedForForms =
    "/Perms <</DocMDP <</Type /Sig /ByteRange [0 10 20 30] /Contents " + SignatureContents +
    " /M (D:20240101000000Z) /Reference [<</TransformMethod /DocMDP /TransformParams <</P 2 /V "
    "/1.2>>>>]>>>>";

// qpdf's options that encrypt with `bits`-bit keys; RC4 or AES for 128 bits, AES for 256.
std::vector<std::string> Encrypt(const std::string& user, const char* bits, bool aes = true,
                                 const char* also = "--object-streams=disable")
{
    std::vector<std::string> options = {also, "--allow-weak-crypto", "--encrypt", user, "owner",
                                        bits};
    if (std::string(bits) == "128")
        options.push_back(aes ? "--use-aes=y" : "--use-aes=n");
    options.push_back("--");
    return options;
}

// What a reader sees: the viewer preferences' /Direction, the page layout, /Lang, the /Contents of
// the signatures in /Perms, and each page's box and decoded contents.
struct TReading {
    std::string direction, layout, lang, signature;
    std::vector<std::string> pages;
    bool warned = false;
};

TReading Read(const std::string& path, const std::string& password = "")
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str(), password.c_str());
    TReading reading;
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
    if (preferences.isDictionary())
        reading.direction = preferences.getKey("/Direction").unparse();
    reading.layout = root.getKey("/PageLayout").unparse();
    reading.lang = root.getKey("/Lang").getUTF8Value();
    QPDFObjectHandle permissions = root.getKey("/Perms");
    for (const char* kind : {"/UR3", "/DocMDP"}) {
        if (permissions.isDictionary() && permissions.getKey(kind).isDictionary())
            reading.signature += permissions.getKey(kind).getKey("/Contents").unparse();
    }
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const auto contents = page.getObjectHandle().getKey("/Contents").getStreamData();
        reading.pages.push_back(
            page.getObjectHandle().getKey("/MediaBox").unparse() + " " +
            std::string(reinterpret_cast<const char*>(contents->getBuffer()), contents->getSize()));
    }
    reading.warned = pdf.anyWarnings();
    return reading;
}

// The small PDF with its startxref one byte short, which libqpdf warns about and reads.
std::string StartxrefOffByOne()
{
    std::string pdf = SmallPdf(Direct);
    const std::size_t startxref = pdf.rfind("startxref\n") + 10;
    const std::string xref = std::to_string(std::stoll(pdf.substr(startxref)) - 1);
    return pdf.replace(startxref, pdf.find('\n', startxref) - startxref, xref);
}

std::string ObjectStreamPdf(const std::string& page, int size = 11);
std::string XrefStreamData(const std::string& pdf,
                           const std::function<std::string(std::string)>& data);
std::string Deflated(const std::string& data);

// What mupdf, a reader that repairs what it can, makes of a file: its page count and its catalog's
// keys, as "3 Lang Pages Type".
std::string RepairingReading(const TTempDir& dir, const std::string& path,
                             const std::string& password)
{
    const std::string script = dir.Path("catalog-keys.js");
    WriteFile(script, "var doc = new PDFDocument(scriptArgs[0]);\n"
                      "if (doc.needsPassword())\n"
                      "    doc.authenticatePassword(scriptArgs[1]);\n"
                      "var keys = [];\n"
                      "doc.getTrailer().Root.forEach(function (key) { keys.push(key); });\n"
                      "print(doc.countPages() + ' ' + keys.sort().join(' '));\n");
    const TProgramResult read = RunProgram({Mutool, "run", script, path, password});
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
}

// The property every written output keeps: a repairing reader sees as many pages in it as in the
// input, and every key of the input's catalog in the output's.
void ExpectRepairingReaderSeesItAll(const TTempDir& dir, const std::string& in,
                                    const std::string& out, const std::string& password = "")
{
    std::istringstream before(RepairingReading(dir, in, password)),
        after(RepairingReading(dir, out, password));
    std::string pagesBefore, pagesAfter;
    before >> pagesBefore;
    after >> pagesAfter;
    EXPECT_EQ(pagesAfter, pagesBefore);
    const std::set<std::string> keys{std::istream_iterator<std::string>(after), {}};
    for (std::string key; before >> key;)
        EXPECT_TRUE(keys.contains(key)) << key << " is gone from " << out;
}

class StandardTest : public testing::Test {
protected:
    TTempDir dir;
    std::string Path(const std::string& name) const { return dir.Path(name); }

    // Writes the small PDF with `catalog`, passed through qpdf with `arguments` unless empty.
    std::string Fixture(const std::string& name, const std::string& catalog,
                        std::vector<std::string> arguments = {})
    {
        const std::string path = Path(name + ".pdf");
        WriteFile(arguments.empty() ? path : Path(name + "-base.pdf"), SmallPdf(catalog));
        if (!arguments.empty()) {
            arguments.insert(arguments.begin(), Qpdf);
            arguments.push_back(Path(name + "-base.pdf"));
            arguments.push_back(path);
            const TProgramResult made = RunProgram(arguments);
            EXPECT_EQ(made.status, 0) << made.err;
        }
        return path;
    }

    // `pdf` written as NAME.pdf, and velmoria-cli --standard run on it into out.pdf.
    TProgramResult RunStandard(const std::string& name, const std::string& pdf)
    {
        WriteFile(Path(name + ".pdf"), pdf);
        return RunProgram({Cli, "--standard", Path(name + ".pdf"), Path("out.pdf")});
    }

    void WritePasswordFile(const std::string& password)
    {
        WriteFile(Path("password"), password + "\n");
    }
};

TEST_F(StandardTest, AppendsARevisionThatReadsRightToLeft)
{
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
        {"aes-256-long-string", Direct + LongString, Encrypt("", "256"), "", "", ""},
        {"aes-256-streams", Direct, Encrypt("", "256", true, "--object-streams=generate"), "", "",
         ""},
        {"user-password", Direct, Encrypt(Password, "256"), "", Password, ""},
        {"signed", Signed, {}, "", "", "signatures stay valid, but no longer cover"},
        {"rc4-usage-rights", Direct + UsageRights, Encrypt("", "128", false), "", "", ""},
        {"aes-128-usage-rights-linearized", Direct + UsageRights,
         Encrypt("", "128", true, "--linearize"), "", "", "fast web view is lost"},
        {"aes-256-usage-rights", Indirect + UsageRights, Encrypt("", "256"), "", "", "replaced"},
        {"aes-256-certified-for-forms", Direct + CertifiedForForms, Encrypt("", "256"), "", "",
         "signatures stay valid"},
        {"rc4-certified-for-forms", Direct + CertifiedForForms, Encrypt("", "128", false), "", "",
         "signatures stay valid"},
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
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find(" -> " + out + ": appended a revision: /Direction /R2L"),
                  std::string::npos)
            << result.err;
        // A warning where one is due, and none elsewhere.
        const std::size_t warned = result.err.find("warning: " + in + ": ");
        if (c.warning.empty()) {
            EXPECT_EQ(warned, std::string::npos) << result.err;
        } else {
            EXPECT_NE(warned, std::string::npos) << result.err;
            EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
        }

        const std::string input = ReadFile(in), output = ReadFile(out);
        EXPECT_GT(output.size(), input.size());
        EXPECT_EQ(output.substr(0, input.size()), input) << "the input is not a prefix";

        const TProgramResult check = RunProgram({Qpdf, "--check", "--password=" + c.password, out});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;

        const TReading before = Read(in, c.password), after = Read(out, c.password);
        EXPECT_EQ(after.direction, "/R2L");
        EXPECT_EQ(after.layout, c.layout.empty() ? before.layout : "/" + c.layout);
        EXPECT_EQ(after.lang, "ja-JP");
        EXPECT_EQ(after.signature, before.signature);
        if (c.catalog.find(SignatureContents) != std::string::npos) {
            EXPECT_EQ(before.signature, "<3082010a0282010100c0ffee>");
        }
        EXPECT_EQ(after.pages, before.pages);
        EXPECT_EQ(after.pages.size(), 2u);
        EXPECT_FALSE(after.warned);
        ExpectRepairingReaderSeesItAll(dir, in, out, c.password);
    }
}

// Two runs on one input give the same bytes: the new second /ID is derived from the content, and
// so is an AES string's initialisation vector. Another change gets another identifier.
TEST_F(StandardTest, TheSameInputGivesTheSameBytes)
{
    const struct {
        const char* name;
        std::vector<std::string> qpdf;
    } cases[] = {
        {"table", {"--object-streams=disable"}},
        {"streams", {"--object-streams=generate"}},
        {"aes-256-packed", Encrypt("", "256", true, "--object-streams=generate")},
        {"rc4-128", Encrypt("", "128", false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Fixture(c.name, Direct, c.qpdf);
        std::vector<std::string> outputs;
        for (const char* run : {"first", "second", "layout"}) {
            const std::string out = Path(std::string(c.name) + "-" + run + ".pdf");
            std::vector<std::string> args = {Cli, "--standard", in, out};
            if (std::string(run) == "layout")
                args.insert(args.begin() + 2, "--layout=TwoPageRight");
            const TProgramResult result = RunProgram(args);
            ASSERT_EQ(result.status, 0) << result.err;
            outputs.push_back(ReadFile(out));
        }
        EXPECT_TRUE(outputs[0] == outputs[1]) << "two runs on " << in << " differ";
        // The last /ID's second string, lower case, as "<...>".
        const auto secondId = [](const std::string& pdf) {
            const std::size_t at = pdf.rfind("/ID [");
            if (at == std::string::npos)
                return std::string();
            std::string id = pdf.substr(pdf.find('<', pdf.find('>', at)), 34);
            for (char& c : id)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return id;
        };
        const std::string input = ReadFile(in);
        EXPECT_EQ(secondId(outputs[0]).size(), 34u) << secondId(outputs[0]);
        EXPECT_NE(secondId(outputs[0]), secondId(input));
        EXPECT_NE(secondId(outputs[0]), secondId(outputs[2]));
        EXPECT_EQ(Read(Path(std::string(c.name) + "-first.pdf")).lang, "ja-JP");
    }
}

TEST_F(StandardTest, AFileThatAlreadySaysRightToLeftGetsAnIdenticalCopy)
{
    const std::string in = Fixture("rtl", RightToLeft, {"--object-streams=generate"});
    const TProgramResult result = RunProgram({Cli, "--standard", in, Path("out.pdf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "velmoria-cli: " + in + " already says all that was asked; " +
                              Path("out.pdf") + " is an identical copy\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), ReadFile(in));

    // A layout it does not have yet is still appended.
    const TProgramResult layout =
        RunProgram({Cli, "--standard", "--layout=TwoPageRight", in, Path("out.pdf")});
    EXPECT_EQ(layout.status, 0) << layout.err;
    EXPECT_NE(layout.err.find("appended a revision: /PageLayout /TwoPageRight"), std::string::npos);
    EXPECT_EQ(Read(Path("out.pdf")).layout, "/TwoPageRight");
}

TEST_F(StandardTest, RefusedFilesWriteNothing)
{
    const std::string locked = Fixture("locked", Direct, Encrypt(Password, "256"));
    std::string damaged = SmallPdf(Direct);
    damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9"); // a wrong offset
    WriteFile(Path("damaged.pdf"), damaged);
    const std::string certified = Fixture("certified", Certified);
    std::string reference = Certified; // one dictionary rather than an array, and /P 1.0
    reference.replace(reference.find("[<<"), 3, "<<").replace(reference.find(">>]"), 3, ">>");
    reference.replace(reference.find("/P 1"), 4, "/P 1.0");
    const std::string certifiedToo = Fixture("certified-too", reference);
    // A catalog generation that a table entry cannot hold (the 4 bytes more are taken from the
    // catalog's end, so that the table stays right).
    std::string generation = SmallPdf(Direct + "    ");
    generation.replace(generation.find("    >>"), 6, ">>")
        .replace(generation.find("\n1 0 obj"), 8, "\n1 70000 obj")
        .replace(generation.find("00000 n"), 5, "70000")
        .replace(generation.find("/Root 1 0 R"), 11, "/Root 1 70000 R");
    WriteFile(Path("generation.pdf"), generation);
    WritePasswordFile("wrong");
    // Damage in the cross-reference stream that an update would stand on: its compressed data
    // without its checksum, its data with bytes past its rows, a digit of its /ID made ")".
    const std::string packed = ObjectStreamPdf("<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 "
                                               "300] /Contents 5 0 R>>");
    auto withXref = [&packed](const std::string& entries) {
        std::string pdf = packed;
        return pdf.replace(pdf.rfind("/Type /XRef"), 11, "/Type /XRef " + entries);
    };
    WriteFile(Path("xref-cut.pdf"),
              XrefStreamData(withXref("/Filter /FlateDecode"), [](const std::string& rows) {
                  const std::string compressed = Deflated(rows);
                  return compressed.substr(0, compressed.size() - 4);
              }));
    WriteFile(Path("xref-long.pdf"), XrefStreamData(packed, [](const std::string& rows) {
                  return rows + std::string("\1\0\0\0", 4);
              }));
    WriteFile(Path("xref-id.pdf"), withXref("/ID [<0123456789ABCDEF0123456789ABCDEF> "
                                            "<0123456789)BCDEF0123456789ABCDEF>]"));
    // Viewer preferences that are a page, or the catalog itself; a catalog with a key twice; a
    // catalog whose place in its object stream is another object's (libqpdf finds it by number).
    WriteFile(Path("page-preferences.pdf"), SmallPdf("/ViewerPreferences 3 0 R"));
    WriteFile(Path("catalog-preferences.pdf"), SmallPdf("/ViewerPreferences 1 0 R"));
    WriteFile(Path("catalog-twice.pdf"), SmallPdf(Direct + " /Lang (en)"));
    WriteFile(Path("catalog-elsewhere.pdf"), XrefStreamData(packed, [](std::string rows) {
                  std::swap(rows[1 * 4 + 3], rows[2 * 4 + 3]); // the indexes of objects 1 and 2
                  return rows;
              }));
    // The catalog is the encryption dictionary too: the trailer's /Root names /Encrypt's object.
    std::string encrypted = ReadFile(Fixture("encrypted", Direct, Encrypt("", "128")));
    const std::size_t root = encrypted.rfind("/Root "), encryption = encrypted.rfind("/Encrypt ");
    encrypted.replace(
        root + 6, encrypted.find(" R", root) - root - 6,
        encrypted.substr(encryption + 9, encrypted.find(" R", encryption) - encryption - 9));
    WriteFile(Path("catalog-encryption.pdf"), encrypted);
    // The second page placed a byte into its object: a reader that comes to it rebuilds the
    // cross-reference from the whole file, and would read an update into it.
    std::string misplaced = SmallPdf(Direct);
    const std::size_t fourth = misplaced.find("\n4 0 obj") + 1;
    char entry[16], moved[16];
    std::snprintf(entry, sizeof entry, "%010zu", fourth);
    std::snprintf(moved, sizeof moved, "%010zu", fourth + 1);
    misplaced.replace(misplaced.find(std::string(entry) + " 00000 n"), 10, moved);
    WriteFile(Path("misplaced.pdf"), misplaced);
    // The last object a stream with no end: libqpdf reads it on to the end of the file, and would
    // read it on into an update (the last "endobj" made spaces, so that offsets stay right).
    std::string unended = SmallPdf(Direct, "<</Length 3>>\nstream\nabc");
    unended.replace(unended.rfind("endobj"), 6, "      ");
    WriteFile(Path("unended.pdf"), unended);
    auto standard = [this](const std::string& name) {
        return std::vector<std::string>{Cli, "--standard", Path(name), Path("out.pdf")};
    };
    const std::string repaired = " is damaged (libqpdf had to repair it); nothing was written:\n  ";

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
        {{Cli, "--standard", certifiedToo, Path("out.pdf")},
         certifiedToo + " is certified to allow no change at all"},
        {{Cli, "--standard", Path("generation.pdf"), Path("out.pdf")},
         Path("generation.pdf") + ": the update cannot be written: a cross-reference table "
                                  "cannot give object 1 its generation 70000 (at most 65535); "
                                  "nothing was written."},
        {standard("xref-cut.pdf"), Path("xref-cut.pdf") + repaired},
        {standard("xref-long.pdf"), Path("xref-long.pdf") + repaired},
        {standard("xref-id.pdf"), Path("xref-id.pdf") + repaired},
        {standard("page-preferences.pdf"),
         Path("page-preferences.pdf") + " has viewer preferences that are not a dictionary of "
                                        "their own (they are another object, such as a page); "
                                        "nothing was written."},
        {standard("catalog-preferences.pdf"),
         Path("catalog-preferences.pdf") + " has viewer preferences that are not a dictionary"},
        {standard("catalog-twice.pdf"), Path("catalog-twice.pdf") + repaired},
        {standard("catalog-encryption.pdf"),
         Path("catalog-encryption.pdf") +
             " has a catalog that is its encryption dictionary too; nothing was written."},
        {standard("catalog-elsewhere.pdf"),
         Path("catalog-elsewhere.pdf") +
             ": its catalog cannot be read as the file writes it; nothing was written."},
        {standard("unended.pdf"), Path("unended.pdf") + repaired},
        {standard("misplaced.pdf"),
         Path("misplaced.pdf") + " is damaged: its cross-reference places an object where the "
                                 "file does not hold it, so readers would rebuild the "
                                 "cross-reference, reading an update into it: 4 0 obj; nothing "
                                 "was written."},
    };
    // An existing output keeps its bytes; a new one, made while the file was planned, is gone.
    for (const auto& c : cases) {
        for (const bool existing : {true, false}) {
            fs::remove(PathOf(Path("out.pdf")));
            if (existing)
                WriteFile(Path("out.pdf"), "an earlier output");
            const TProgramResult result = RunProgram(c.args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err.rfind("velmoria-cli: " + c.err, 0), 0u) << result.err;
            if (existing)
                EXPECT_EQ(ReadFile(Path("out.pdf")), "an earlier output");
            else
                EXPECT_FALSE(fs::exists(PathOf(Path("out.pdf")))) << c.err;
        }
    }
    EXPECT_EQ(ReadFile(Path("damaged.pdf")), damaged);

    // A name with control characters is quoted wherever a refusal or a warning names the file,
    // in libqpdf's words too, and so is the password file's.
    const std::string odd = Path("a\nb\033[2J.pdf"),
                      oddShown = "'" + Path("a") + "'$'\\n''b'$'\\033''[2J.pdf'";
    const std::string unreadable = Path("pass\nword");
    const struct {
        std::string pdf;
        std::vector<std::string> options;
        std::string err;
    } quoted[] = {
        {damaged,
         {},
         oddShown + " is damaged (libqpdf had to repair it); nothing was written:\n  " + oddShown +
             ": "},
        {ReadFile(certified),
         {},
         oddShown +
             " is certified to allow no change at all (DocMDP /P 1); nothing was written.\n"},
        {ReadFile(locked),
         {"--password-file", Path("password")},
         "the password from --password-file does not open " + oddShown +
             "; nothing was written.\n"},
        {SmallPdf(Direct),
         {"--password-file", unreadable},
         "cannot open '" + Path("pass") + "'$'\\n''word' (No such file or directory)\n"},
        {StartxrefOffByOne(),
         {},
         "warning: " + oddShown + ": it already had 1 warning from libqpdf, left as they were; " +
             "the first: " + oddShown + ": extraneous whitespace seen before xref\n"},
    };
    // Windows file names cannot hold control characters (the program under test then runs
    // under Wine, named by VELMORIA_TEST_CLI).
    const bool namesHoldControlCharacters = std::getenv("VELMORIA_TEST_CLI") == nullptr;
    for (const auto& c : quoted) {
        if (!namesHoldControlCharacters)
            break;
        WriteFile(odd, c.pdf);
        std::vector<std::string> args = {Cli, "--standard"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {odd, Path("out.pdf")});
        const TProgramResult result = RunProgram(args);
        EXPECT_NE(result.err.find("velmoria-cli: " + c.err), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(odd), std::string::npos) << "a raw name in " << result.err;
    }

    // The input is held while its revision is planned, so an output naming it is refused.
    const std::string classic = Fixture("classic", Direct), before = ReadFile(classic);
    const TProgramResult same = RunProgram({Cli, "--standard", classic, classic});
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("cannot create " + classic + ""), std::string::npos);
    EXPECT_EQ(ReadFile(classic), before);
}

// An input long enough to be planned while it is copied (a scanned book, say) gets the same
// revision, and a refusal leaves no new output behind.
TEST_F(StandardTest, ALongInputIsPlannedWhileItIsCopied)
{
    const std::string padding = "<</Title (Long) /Padding (" + std::string(40 << 20, 'x') + ")>>";
    WriteFile(Path("long.pdf"), SmallPdf(Direct, padding));
    WriteFile(Path("certified.pdf"), SmallPdf(Certified, padding));

    const TProgramResult written =
        RunProgram({Cli, "--standard", Path("long.pdf"), Path("out.pdf")});
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string input = ReadFile(Path("long.pdf")), output = ReadFile(Path("out.pdf"));
    EXPECT_GT(output.size(), input.size());
    EXPECT_TRUE(output.compare(0, input.size(), input) == 0) << "the input is not a prefix";
    const TReading reading = Read(Path("out.pdf"));
    EXPECT_EQ(reading.direction, "/R2L");
    EXPECT_FALSE(reading.warned);

    fs::remove(PathOf(Path("out.pdf")));
    const TProgramResult refused =
        RunProgram({Cli, "--standard", Path("certified.pdf"), Path("out.pdf")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is certified to allow no change at all"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(PathOf(Path("out.pdf"))));
}

// A page tree of `pages` pages with their contents, and a catalog that holds a million
// references: seconds of libqpdf's reading for 100,000.
std::string ManyObjectsPdf(int pages = 100000)
{
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const auto start = [&](int number) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(number) + " 0 obj\n";
    };
    start(1);
    pdf += "<</Type /Catalog /Pages 2 0 R /Large [";
    for (int i = 0; i < 1'000'000; ++i)
        pdf += "3 0 R ";
    pdf += "]>>\nendobj\n";
    start(2);
    pdf += "<</Type /Pages /Count " + std::to_string(pages) + " /Kids [";
    for (int i = 0; i < pages; ++i)
        pdf += std::to_string(3 + 2 * i) + " 0 R ";
    pdf += "]>>\nendobj\n";
    for (int i = 0; i < pages; ++i) {
        start(3 + 2 * i);
        pdf += "<</Type /Page /Parent 2 0 R /Contents " + std::to_string(4 + 2 * i) +
               " 0 R>>\nendobj\n";
        start(4 + 2 * i);
        pdf += "<</Length 3>>\nstream\nq Q\nendstream\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<</Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// A request to stop while libqpdf plans a file of many objects ends the run at once, and an
// existing output keeps its bytes: nothing of it had been touched.
TEST_F(StandardTest, AStopWhilePlanningEndsAtOnceAndLeavesTheOutput)
{
    if (std::getenv("VELMORIA_TEST_CLI")) // a signal reaches Wine's program as Ctrl+C elsewhere
        GTEST_SKIP();
    WriteFile(Path("many.pdf"), ManyObjectsPdf());
    WriteFile(Path("out.pdf"), "yesterday's book");

    TRunningProgram program({Cli, "--standard", Path("many.pdf"), Path("out.pdf")});
    program.WaitUntilCatching(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // libqpdf is reading by now
    program.Signal(SIGINT);
    const TProgramResult result = program.Wait();
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "velmoria-cli: interrupted\n");
    EXPECT_EQ(ReadFile(Path("out.pdf")), "yesterday's book");
}

// A long input whose output name is free is copied while libqpdf plans beside the copy: a request
// to stop then removes the begun output and ends the run at once, without waiting for libqpdf,
// and the name is free again.
TEST_F(StandardTest, AStopWhileALongInputIsPlannedBesideItsCopyEndsAtOnce)
{
    if (std::getenv("VELMORIA_TEST_CLI")) // a signal reaches Wine's program as Ctrl+C elsewhere
        GTEST_SKIP();
    WriteFile(Path("long.pdf"), ManyObjectsPdf(400000)); // 67 MiB

    TRunningProgram program({Cli, "--standard", Path("long.pdf"), Path("out.pdf")});
    program.WaitUntilCatching(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the copy is done by now
    program.Signal(SIGINT);
    const TProgramResult result = program.Wait();
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "velmoria-cli: interrupted\n");
    EXPECT_FALSE(fs::exists(PathOf(Path("out.pdf"))));
}

// A file output starts as a PDF only once all of it is written, so that a run killed outright
// leaves no file that reads as one, though its revision stands at its place from the start.
TEST_F(StandardTest, AnOutputStartsAsAPdfOnlyOnceItIsWhole)
{
    WriteFile(Path("in.pdf"),
              SmallPdf(Direct, "<</Padding (" + std::string(64 << 10, 'x') + ")>>"));
    TFileResult<TExclusiveFile> input = TExclusiveFile::OpenForReading(Path("in.pdf"));
    TFileResult<TExclusiveFile> output = TExclusiveFile::CreateForWriting(Path("out.pdf"));
    ASSERT_TRUE(input && output);
    std::vector<std::string> starts; // what the output starts with while it is copied to
    const TPatchServices services{
        .ProcessMessages = {}, .ShowMessage = {}, .Progress = [&](const TPatchProgress&) {
            starts.push_back(ReadFile(Path("out.pdf")).substr(0, 5));
        }};
    StandardPlanCopyAndClose(*input, *output, {}, services, LinkedQpdfWork());
    ASSERT_FALSE(starts.empty());
    for (const std::string& start : starts)
        EXPECT_EQ(start, std::string(5, '\0'));
    EXPECT_EQ(ReadFile(Path("out.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(Read(Path("out.pdf")).direction, "/R2L");
}

TEST_F(StandardTest, StreamsBatchesAndCounting)
{
    const std::string classic = Fixture("classic", Direct);
    const std::string rtl = Fixture("rtl", RightToLeft);

    const TProgramResult piped = RunProgram({Cli, "--standard", "-q", classic, "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, ReadFile(classic).size()), ReadFile(classic));
    WriteFile(Path("piped.pdf"), piped.out);
    EXPECT_EQ(Read(Path("piped.pdf")).direction, "/R2L");

    const TProgramResult device = RunProgram({Cli, "--standard", "-q", classic, "/dev/null"});
    EXPECT_EQ(device.status, 0) << device.err;
    const TProgramResult full = RunProgram({Cli, "--standard", "-q", classic, "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write /dev/full"), std::string::npos) << full.err;

    fs::create_directory(Path("out"));
    const TProgramResult batch =
        RunProgram({Cli, "--standard", "-o", Path("out"), classic, Path("none.pdf"), rtl});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(Read(Path("out/classic.pdf")).direction, "/R2L");
    EXPECT_EQ(ReadFile(Path("out/rtl.pdf")), ReadFile(rtl));
    EXPECT_FALSE(fs::exists(Path("out/none.pdf")));

    const TProgramResult count = RunProgram({Cli, "--standard", "--count", classic, rtl});
    EXPECT_EQ(count.status, 0);
    EXPECT_EQ(count.out, classic + ": would append /Direction /R2L\n" + rtl +
                             ": nothing to append, it already says all that was asked\n");
}

// Several files at once (-j): the same lines in the same order, the same status and the same bytes
// as one by one, a refused file in the middle included; counting alike.
TEST_F(StandardTest, SeveralFilesAtOnceGiveWhatOneByOneGives)
{
    std::vector<std::string> files = {Fixture("streams", Direct, {"--object-streams=generate"}),
                                      Fixture("table", Direct), Path("none.pdf")};
    WriteFile(Path("damaged.pdf"), SmallPdf(Direct).substr(0, 300));
    files.push_back(Path("damaged.pdf"));
    files.push_back(Fixture("aes", Indirect, Encrypt("", "256")));
    files.push_back(Fixture("rtl", RightToLeft));
    std::string shown[2];
    TProgramResult results[2][2];
    const char* jobs[2] = {"-j1", "-j3"};
    for (int j = 0; j < 2; ++j) {
        const std::string out = Path(std::string("out") + jobs[j]);
        fs::create_directory(out);
        std::vector<std::string> args = {Cli, "--standard", jobs[j], "-o", out};
        args.insert(args.end(), files.begin(), files.end());
        results[j][0] = RunProgram(args);
        args = {Cli, "--standard", jobs[j], "--count"};
        args.insert(args.end(), files.begin(), files.end());
        results[j][1] = RunProgram(args);
        std::string err = results[j][0].err;
        for (std::size_t at; (at = err.find(out)) != std::string::npos;)
            err.replace(at, out.size(), "OUT");
        shown[j] = err;
    }
    for (int mode = 0; mode < 2; ++mode) {
        EXPECT_EQ(results[0][mode].status, 1);
        EXPECT_EQ(results[1][mode].status, 1);
        EXPECT_EQ(results[1][mode].out, results[0][mode].out);
    }
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(results[1][1].err, results[0][1].err);
    EXPECT_NE(shown[0].find("none.pdf"), std::string::npos) << shown[0];
    for (const char* name : {"streams.pdf", "table.pdf", "aes.pdf", "rtl.pdf"}) {
        SCOPED_TRACE(name);
        const std::string one = ReadFile(Path(std::string("out-j1/") + name));
        EXPECT_FALSE(one.empty());
        EXPECT_TRUE(one == ReadFile(Path(std::string("out-j3/") + name)));
    }
    for (const char* name : {"none.pdf", "damaged.pdf"})
        EXPECT_FALSE(fs::exists(Path(std::string("out-j3/") + name)));
}

// The small PDF's objects 1 to 3 in an uncompressed object stream (object 9) and the rest as
// they are, with a cross-reference stream (object 10); `page` replaces the first page's dictionary.
// A `size` under 11 gives /Size that value while the stream still lists all 11 numbers.
std::string ObjectStreamPdf(const std::string& page, int size)
{
    std::string pdf = SmallPdf(Direct);
    auto value = [&](int number) {
        // Built up piece by piece: GCC 12's -Wrestrict sees an overlap in "\n" + ... where it
        // inlines it.
        std::string opening = "\n";
        opening += std::to_string(number);
        opening += " 0 obj\n";
        const std::size_t start = pdf.find(opening) + 1;
        const std::size_t from = pdf.find('\n', start) + 1;
        return pdf.substr(from, pdf.find("\nendobj", from) - from);
    };
    const std::vector<std::string> packed = {value(1), value(2), page};
    std::string out = "%PDF-1.7\n", header, body;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        header += std::to_string(i + 1) + " " + std::to_string(body.size()) + " ";
        body += packed[i] + "\n";
    }
    std::vector<std::string> rows(11);
    auto row = [](int type, std::size_t field, int third) {
        return std::string{static_cast<char>(type), static_cast<char>(field >> 8),
                           static_cast<char>(field & 255), static_cast<char>(third)};
    };
    rows[0] = row(0, 0, 0);
    for (int number = 4; number <= 8; ++number) {
        rows[number] = row(1, out.size(), 0);
        out += std::to_string(number) + " 0 obj\n" + value(number) + "\nendobj\n";
    }
    for (int number = 1; number <= 3; ++number)
        rows[number] = row(2, 9, number - 1);
    rows[9] = row(1, out.size(), 0);
    const std::string data = header + body;
    out += "9 0 obj\n<</Type /ObjStm /N 3 /First " + std::to_string(header.size()) + " /Length " +
           std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream\nendobj\n";
    rows[10] = row(1, out.size(), 0);
    std::string table;
    for (const std::string& r : rows)
        table += r;
    const std::string xref = std::to_string(out.size());
    const std::string index = size == 11 ? "" : " /Index [0 11]";
    return out + "10 0 obj\n<</Type /XRef /Size " + std::to_string(size) + index +
           " /W [1 2 1] /Root 1 0 R /Length " + std::to_string(table.size()) + ">>\nstream\n" +
           table + "\nendstream\nendobj\nstartxref\n" + xref + "\n%%EOF\n";
}

// `pdf` (the small PDF or one that starts as it does) with an incremental update that gives object
// `number` the value `value`.
std::string WithUpdate(std::string pdf, int number, const std::string& value)
{
    const std::string first = pdf.substr(pdf.rfind("startxref\n") + 10);
    const std::string prev = first.substr(0, first.find('\n'));
    const std::size_t object = pdf.size();
    pdf += std::to_string(number) + " 0 obj\n" + value + "\nendobj\n";
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
    const std::size_t xref = pdf.size();
    return pdf + "xref\n" + std::to_string(number) + " 1\n" + entry +
           "trailer\n<</Size 9 /Root 1 0 R /Prev " + prev + ">>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// An incremental update of the small PDF that gives its second page new contents, and then
// `after` past its %%EOF.
std::string UpdatedPdf(const std::string& after)
{
    const std::string data = "0 0 m 10 10 l S";
    return WithUpdate(SmallPdf(Direct), 6,
                      "<</Length " + std::to_string(data.size()) + ">>\nstream\n" + data +
                          "\nendstream") +
           after;
}

// `pdf`, whose last section is a cross-reference stream with its data as the last stream of the
// file, with that data made `data` of it and its /Length to match.
std::string XrefStreamData(const std::string& pdf,
                           const std::function<std::string(std::string)>& data)
{
    const std::size_t dictionary = pdf.rfind("/Type /XRef");
    const std::size_t length = pdf.find("/Length ", dictionary) + 8;
    const std::size_t start = pdf.find("stream\n", length) + 7;
    const std::size_t end = pdf.rfind("\nendstream");
    const std::string made = data(pdf.substr(start, end - start));
    return pdf.substr(0, length) + std::to_string(made.size()) +
           pdf.substr(pdf.find_first_not_of("0123456789", length),
                      start - pdf.find_first_not_of("0123456789", length)) +
           made + pdf.substr(end);
}

// `data` compressed as /FlateDecode says.
std::string Deflated(const std::string& data)
{
    std::string compressed;
    Pl_String sink("compressed", nullptr, compressed);
    Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return compressed;
}

TEST_F(StandardTest, OddAndHostileFilesGetAnUpdateThatReadersAgreeOn)
{
    const std::string offByOne = StartxrefOffByOne();
    const std::string prefix = "\xEF\xBB\xBF"
                               "Content-Type: application/pdf\r\n\r\n";
    Fixture("streams", Direct, {"--object-streams=generate"});
    const std::string duplicated = "<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] "
                                   "/Contents 5 0 R /Resources <</Font <<>> /Font <<>>>>>>";
    const struct {
        const char* name;
        std::string pdf, note;
    } cases[] = {
        {"prefix-table", prefix + SmallPdf(Direct), ""},
        {"prefix-stream", prefix + ReadFile(Path("streams.pdf")), ""},
        {"long-string-in-the-catalog", SmallPdf(Direct + LongString), ""},
        {"startxref-off-by-one", offByOne,
         "warning: {in}: it already had 1 warning from libqpdf, left as they were; the first: "
         "{in}: extraneous whitespace seen before xref"},
        {"duplicated-key-beside-the-catalog", ObjectStreamPdf(duplicated),
         "warning: {in}: it already had 1 warning from libqpdf, left as they were; the first: "
         "{in} object stream 9 (object 3 0, offset "},
        // Object 5 lives as 5 0 (the first page's contents); 5 1 is no object at all.
        {"wrong-generation", SmallPdf("/ViewerPreferences 5 1 R"), ""},
        {"startxref-in-a-comment", UpdatedPdf("% startxref 9abc\n"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Path(std::string(c.name) + ".pdf"), out = Path("out.pdf");
        const TProgramResult result = RunStandard(c.name, c.pdf);
        ASSERT_EQ(result.status, 0) << result.err;
        std::string note = c.note;
        for (std::size_t at; (at = note.find("{in}")) != std::string::npos;)
            note.replace(at, 4, in);
        if (note.empty())
            EXPECT_EQ(result.err.find("warning: "), std::string::npos) << result.err;
        else
            EXPECT_NE(result.err.find(note), std::string::npos) << result.err;

        const std::string output = ReadFile(out);
        EXPECT_EQ(output.substr(0, c.pdf.size()), c.pdf);
        const std::string revision = output.substr(c.pdf.size());
        EXPECT_EQ(revision.find("5 1 obj"), std::string::npos) << "object 5 taken over";

        // qpdf finds nothing new to warn about, and every reader sees the later revisions.
        auto checked = [](const std::string& path) {
            std::string text = RunProgram({Qpdf, "--check", path}).err;
            for (std::size_t at; (at = text.find(path)) != std::string::npos;)
                text.replace(at, path.size(), "FILE");
            return text;
        };
        EXPECT_EQ(checked(out), checked(in));
        const TReading before = Read(in), after = Read(out);
        EXPECT_EQ(after.direction, "/R2L");
        EXPECT_EQ(after.pages, before.pages);
        EXPECT_EQ(after.pages.size(), 2u);
        ExpectRepairingReaderSeesItAll(dir, in, out);
    }
    EXPECT_NE(Read(Path("startxref-in-a-comment.pdf")).pages[1].find("0 0 m 10 10 l S"),
              std::string::npos);
}

// References that libqpdf cannot resolve (a wrong generation, no such object) are kept as the file
// writes them, in the catalog and in the trailer, and so is a file after a line that only looks
// like a header: a repairing reader sees as much in the output as in the input.
TEST_F(StandardTest, CatalogAndTrailerEntriesAreKeptAsWritten)
{
    std::string wrongGeneration = SmallPdf(Direct);
    wrongGeneration.replace(wrongGeneration.find("/Pages 2 0 R"), 12, "/Pages 2 6 R");
    std::string missingInfo = SmallPdf(Direct);
    missingInfo.replace(missingInfo.find("/Info 8 0 R"), 11, "/Info 8 5 R");
    const std::string updated = WithUpdate(SmallPdf(Direct), 1,
                                           "<</Type /Catalog /Pages 2 1 R /Outlines 99 0 R "
                                           "/OpenAction 98 0 R /AA <</WC 97 0 R>> /Lang (ja-JP)>>");
    Fixture("linearized", Direct, {"--linearize"});
    const struct {
        const char* name;
        std::string pdf;
        std::vector<std::string> written;
    } cases[] = {
        {"pages-of-a-wrong-generation", wrongGeneration, {"/Pages 2 6 R"}},
        {"no-such-objects-in-an-update",
         updated,
         {"/Pages 2 1 R", "/Outlines 99 0 R", "/OpenAction 98 0 R", "/AA <</WC 97 0 R>>"}},
        {"no-such-information", missingInfo, {"/Info 8 5 R"}},
        {"linearized-after-a-line-that-is-no-header",
         "%PDF-\n" + ReadFile(Path("linearized.pdf")),
         {"/ViewerPreferences <<"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Path(std::string(c.name) + ".pdf"), out = Path("out.pdf");
        const TProgramResult result = RunStandard(c.name, c.pdf);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string revision = ReadFile(out).substr(c.pdf.size());
        for (const std::string& entry : c.written)
            EXPECT_NE(revision.find(entry), std::string::npos) << entry << " not in " << revision;
        EXPECT_EQ(Read(out).direction, "/R2L");
        ExpectRepairingReaderSeesItAll(dir, in, out);
    }
}

TEST_F(StandardTest, AShortSizeGivesTheNewSectionANumberPastEveryObject)
{
    // /Size says 6 while objects 6 to 10 live: the update's cross-reference stream must not
    // become object 6, the second page's contents.
    const std::string in = Path("short-size.pdf"), out = Path("out.pdf");
    WriteFile(in, ObjectStreamPdf("<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] "
                                  "/Contents 5 0 R>>",
                                  6));
    const TProgramResult result = RunProgram({Cli, "--standard", in, out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string revision = ReadFile(out).substr(ReadFile(in).size());
    EXPECT_NE(revision.find("11 0 obj\n<<"), std::string::npos) << revision;
    EXPECT_NE(revision.find("/Size 12"), std::string::npos) << revision;
    const TReading before = Read(in), after = Read(out);
    EXPECT_EQ(after.direction, "/R2L");
    EXPECT_EQ(after.pages, before.pages);
}

TEST_F(StandardTest, TheNewSectionTakesNoNumberThatTheTrailerRefersTo)
{
    // /Encrypt and /Info refer to 11 and 12, past /Size 11: to no object, so the file reads as
    // unencrypted. The update's cross-reference stream must not become either: an /Encrypt that is
    // a stream makes the output unreadable.
    std::string pdf = ObjectStreamPdf("<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] "
                                      "/Contents 5 0 R>>");
    pdf.replace(pdf.find(" /Root 1 0 R"), 12, " /Root 1 0 R /Encrypt 11 0 R /Info 12 0 R");
    const std::string in = Path("dangling-trailer.pdf"), out = Path("out.pdf");
    WriteFile(in, pdf);
    const TProgramResult result = RunProgram({Cli, "--standard", in, out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string revision = ReadFile(out).substr(pdf.size());
    EXPECT_NE(revision.find("13 0 obj\n<</Type /XRef /Size 14"), std::string::npos) << revision;
    EXPECT_NE(revision.find("/Encrypt 11 0 R"), std::string::npos) << revision;
    const TReading after = Read(out);
    EXPECT_EQ(after.direction, "/R2L");
    EXPECT_FALSE(after.warned);
}

TEST_F(StandardTest, AFileSizeLimitIsAWriteFailure)
{
    if (std::getenv("VELMORIA_TEST_CLI"))
        GTEST_SKIP() << "Windows has no file-size limit of a process";
    const std::string in = Fixture("large", Direct + " /Padding (" + std::string(8192, 'x') + ")");
    const TProgramResult result =
        RunProgram({"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\" --standard \"$1\" \"$2\"", Cli, in,
                    Path("out.pdf")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot write " + Path("out.pdf") + ". (File too large)"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
}

TEST_F(StandardTest, WrongCommandLines)
{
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
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
}

// In a sanitizer build the runtime's guess at the thread-local blocks of the loaded module, which
// now and then made up a range that killed the leak check at exit after a successful run, is
// never made: its interceptor would say what it does at verbosity 2.
TEST_F(StandardTest, TheSanitizerBuildGuessesNoThreadLocalBlocks)
{
#ifndef VELMORIA_SANITIZE
    GTEST_SKIP() << "for the sanitizer build";
#endif
    const std::string in = Fixture("encrypted", Direct, Encrypt("", "256"));
    TStartOptions options;
    options.environment = {"ASAN_OPTIONS=verbosity=2"};
    const TProgramResult result =
        RunProgram({Cli, "--standard", "-q", in, Path("out.pdf")}, "", options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("AddressSanitizer"), std::string::npos) << "not at verbosity 2";
    EXPECT_EQ(result.err.find("__tls_get_addr:"), std::string::npos) << result.err;
}

TEST(RevisionWriterTest, StreamOffsetsAreAsWideAsTheLargestOffset)
{
    const TRevisionTrailer trailer{.previous = 5'000'000'000, .size = 9, .entries = {}, .id = {}};
    const std::int64_t large = 5'000'000'000; // past 4 GiB: five bytes
    const std::string stream =
        WriteRevision(large, true, {{1, 0, "<<>>"}}, TXrefKind::Stream, trailer);
    EXPECT_NE(stream.find("/Index [1 1 9 1] /W [1 5 1]"), std::string::npos) << stream;
    EXPECT_NE(stream.find("\n9 0 obj\n<</Type /XRef /Size 10 /Prev 5000000000"), std::string::npos);

    const std::string table =
        WriteRevision(1000, false, {{1, 0, "<<>>"}, {7, 2, "<<>>"}}, TXrefKind::Table, trailer);
    EXPECT_EQ(table.rfind("\n1 0 obj\n<<>>\nendobj\n", 0), 0u);
    EXPECT_NE(table.find("xref\n1 1\n0000001001 00000 n \n7 1\n0000001021 00002 n \n"),
              std::string::npos)
        << table;
    EXPECT_THROW(WriteRevision(10'000'000'000, true, {{1, 0, "<<>>"}}, TXrefKind::Table, trailer),
                 EPatchError);
}

// The reading back of a planned revision, which reads only the appended bytes: a revision that
// does not read as planned, in whatever part, is refused as this tool's fault. Each case changes
// the planned revision's bytes once, in a file whose last section is a table and in one whose last
// section is a stream.
TEST(PlanCheckTest, ARevisionThatDoesNotReadAsPlannedIsRefused)
{
    TTempDir dir;
    // The first number after `after`, plus `add` (as many digits as it had).
    const auto numberAfter = [](const std::string& after, long long add = 1) {
        return [after, add](std::string revision) {
            const std::size_t at = revision.find(after) + after.size();
            const std::size_t end = revision.find_first_not_of("0123456789", at);
            const std::string digits = revision.substr(at, end - at);
            std::string more = std::to_string(std::stoll(digits) + add);
            more.insert(0, digits.size() > more.size() ? digits.size() - more.size() : 0, '0');
            return revision.replace(at, end - at, more);
        };
    };
    const auto replaced = [](const std::string& from, const std::string& to) {
        return [from, to](std::string revision) {
            const std::size_t at = revision.find(from);
            return at == std::string::npos ? std::string() : revision.replace(at, from.size(), to);
        };
    };
    struct TCase {
        const char* what;
        std::function<std::string(std::string)> change;
        bool table, stream;
    };
    const std::vector<TCase> cases = {
        {"a catalog that says /L2R", replaced("/R2L", "/L2R"), true, true},
        {"a catalog with one more entry", replaced("/Type /Catalog", "/Type /Catalog /A 1"), true,
         true},
        {"an object without endobj", replaced("endobj", "endobk"), true, true},
        {"a catalog at another number", replaced("1 0 obj", "2 0 obj"), true, true},
        {"an offset one byte on", numberAfter("xref\n1 1\n"), true, false},
        {"a generation of 1", replaced(" 00000 n", " 00001 n"), true, false},
        {"a free entry", replaced(" 00000 n", " 00000 f"), true, false},
        {"/Prev elsewhere", numberAfter("/Prev "), true, true},
        {"/Root elsewhere", replaced("/Root 1 0 R", "/Root 3 0 R"), true, true},
        {"/Size too small", numberAfter("/Size ", -7), true, true},
        {"a startxref one byte on", numberAfter("startxref\n"), true, true},
        {"a stream's widths", replaced("/W [1 ", "/W [2 "), false, true},
        {"a stream's index", replaced("/Index [1 1", "/Index [4 1"), false, true},
        {"a compressed stream", replaced("/Type /XRef", "/Type /XRef /Filter /FlateDecode"), false,
         true},
    };
    for (const bool stream : {false, true}) {
        const std::string in = dir.Path(stream ? "stream.pdf" : "table.pdf");
        WriteFile(in, stream ? ObjectStreamPdf("<</Type /Page /Parent 2 0 R>>") : SmallPdf(""));
        TFileResult<TExclusiveFile> input = TExclusiveFile::OpenForReading(in);
        ASSERT_TRUE(input);
        const TStandardOptions options;
        const TStandardPlan plan = LinkedQpdfWork().Plan(*input, options);
        ASSERT_EQ(plan.objects.size(), 1u);
        EXPECT_NO_THROW(LinkedQpdfWork().Check(*input, options, plan)) << plan.revision;
        for (const TCase& c : cases) {
            if (!(stream ? c.stream : c.table))
                continue;
            SCOPED_TRACE(std::string(c.what) + (stream ? " (stream)" : " (table)"));
            TStandardPlan changed = plan;
            changed.revision = c.change(plan.revision);
            ASSERT_FALSE(changed.revision.empty() || changed.revision == plan.revision)
                << plan.revision;
            try {
                LinkedQpdfWork().Check(*input, options, changed);
                ADD_FAILURE() << "read back as planned:\n" << changed.revision;
            } catch (const EStandardRefusal& refusal) {
                EXPECT_EQ(refusal.Kind(), TRefusal::NoValidRevision) << refusal.what();
            }
        }
    }
}

} // namespace
