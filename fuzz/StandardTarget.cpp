// The standard mode on arbitrary bytes as a PDF, with a password file of arbitrary bytes: the file
// is refused (a kind, and no output left behind) or written, and then the input is a prefix of the
// output, libqpdf reads /Direction /R2L (and the asked layout) from it, every object of the input
// that the revision leaves alone reads the same, and so does every entry of an object it rewrites
// (the catalog, or the viewer preferences) but those the tool sets: /Direction in the preferences,
// /PageLayout when a layout is asked, and the catalog's /ViewerPreferences when they are written
// into it, whose other entries read the same. libqpdf reads the output as a reader does, its
// strings decrypted. A refusal that blames this tool rather than the file (a revision that does
// not read back as planned) breaks the property too.
//
// Input: a byte whose bit 0 asks for a password file and bits 1-2 for a layout; with a password
// file, its bytes up to the first newline; then the PDF.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <qpdf/QPDF.hh>

#include "files/ExclusiveFile.h"
#include "files/PathText.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/WorkFolder.h"
#include "standard/LinkedQpdfWork.h"
#include "standard/StandardCopy.h"
#include "standard/StandardOptions.h"
#include "standard/StandardRefusal.h"

namespace fs = std::filesystem;

namespace {

constexpr TProperty Property{"fuzz-standard"};

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::unique_ptr<QPDF> Open(const fs::path& path, const std::optional<std::string>& password)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processFile(TextOf(path).c_str(), password ? password->c_str() : nullptr);
    return pdf;
}

// An object as a reader sees it, or nothing when libqpdf cannot read it.
std::optional<std::string> Seen(QPDF& pdf, QPDFObjGen object)
{
    try {
        return pdf.getObject(object).unparse();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Every entry of the dictionary `was` (of the input) reads the same in `now` (of the output), but
// the keys `set`, the only ones `now` may hold besides; references stay references.
void ExpectSameEntries(QPDFObjectHandle was, QPDFObjectHandle now, const std::set<std::string>& set,
                       const std::string& what)
{
    Property.Expect(now.isDictionary(), what + " is no dictionary in the output");
    for (const std::string& key : was.getKeys())
        if (set.count(key) == 0)
            Property.Expect(now.getKey(key).unparse() == was.getKey(key).unparse(),
                            what + "'s " + key + " reads otherwise in the output");
    for (const std::string& key : now.getKeys())
        Property.Expect(set.count(key) != 0 || was.hasKey(key),
                        what + " gains " + key + " in the output");
}

// An object the revision rewrites, as libqpdf reads it in the input and in the output.
void CheckRewritten(QPDF& before, QPDF& after, QPDFObjGen object, const TStandardOptions& options)
{
    QPDFObjectHandle was = before.getObject(object), now = after.getObject(object);
    const std::string what =
        "object " + std::to_string(object.getObj()) + " " + std::to_string(object.getGen());
    Property.Expect(was.isDictionary(), "the revision rewrites " + what + ", no dictionary");
    if (object != before.getTrailer().getKey("/Root").getObjGen()) {
        ExpectSameEntries(was, now, {"/Direction"}, what + " (the viewer preferences)");
        return;
    }
    std::set<std::string> set;
    if (!options.layout.empty())
        set.insert("/PageLayout");
    // Preferences of their own stay the same reference; any others are written into the catalog.
    QPDFObjectHandle preferences = was.getKey("/ViewerPreferences");
    if (!preferences.isIndirect() || preferences.isNull()) {
        set.insert("/ViewerPreferences");
        ExpectSameEntries(preferences.isDictionary() ? preferences
                                                     : QPDFObjectHandle::newDictionary(),
                          now.getKey("/ViewerPreferences"), {"/Direction"},
                          what + " (the catalog)'s /ViewerPreferences");
    }
    ExpectSameEntries(was, now, set, what + " (the catalog)");
}

void CheckWritten(const fs::path& in, const fs::path& out, const TStandardOptions& options,
                  const TStandardPlan& plan)
{
    const std::string input = ReadFile(in), output = ReadFile(out);
    Property.Expect(output.size() >= input.size() && output.compare(0, input.size(), input) == 0,
                    "the input is not a prefix of the output");
    Property.Expect(plan.objects.empty() == (output.size() == input.size()),
                    "a revision planned and none appended, or the other way round");
    std::unique_ptr<QPDF> before, after;
    try {
        before = Open(in, options.password);
        after = Open(out, options.password);
    } catch (const std::exception& error) {
        PropertyFails(Property.target,
                      std::string("a written output libqpdf cannot open: ") + error.what());
    }
    QPDFObjectHandle root = after->getTrailer().getKey("/Root");
    QPDFObjectHandle preferences =
        root.isDictionary() ? root.getKey("/ViewerPreferences") : QPDFObjectHandle::newNull();
    Property.Expect(preferences.isDictionary() &&
                        preferences.getKey("/Direction").isNameAndEquals("/R2L"),
                    "the output does not read /Direction /R2L");
    Property.Expect(options.layout.empty() ||
                        root.getKey("/PageLayout").isNameAndEquals("/" + options.layout),
                    "the output does not read the asked /PageLayout");
    Property.Expect(root.getObjGen() == before->getTrailer().getKey("/Root").getObjGen(),
                    "the output's catalog is another object than the input's");
    std::map<QPDFObjGen, bool> revised;
    for (const TPlannedObject& object : plan.objects) {
        revised[QPDFObjGen(object.number, object.generation)] = true;
        CheckRewritten(*before, *after, QPDFObjGen(object.number, object.generation), options);
    }
    for (const auto& [object, entry] : before->getXRefTable()) {
        if (revised.count(object) != 0)
            continue;
        const std::optional<std::string> was = Seen(*before, object);
        if (was)
            Property.Expect(Seen(*after, object) == was,
                            "object " + std::to_string(object.getObj()) + " " +
                                std::to_string(object.getGen()) + " reads otherwise in the output");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TWorkFolder folder;
    const fs::path in = folder.Path() / "in.pdf", out = folder.Path() / "out.pdf",
                   passwordFile = folder.Path() / "password";
    TFuzzInput fuzz(data, size);
    const std::uint8_t flags = fuzz.Byte();
    TStandardOptions options;
    constexpr const char* Layouts[] = {"", "TwoPageRight", "SinglePage", "OneColumn"};
    options.layout = Layouts[(flags >> 1) & 3];
    const bool withPassword = (flags & 1) != 0;
    if (withPassword)
        WriteFile(passwordFile, std::string(fuzz.Piece('\n')) + "\n");
    WriteFile(in, fuzz.Rest());
    fs::remove(out);

    TStandardPlan plan;
    try {
        if (withPassword)
            options.password = ReadPasswordFile(TextOf(passwordFile));
        TFileResult<TExclusiveFile> input = TExclusiveFile::OpenForReading(TextOf(in));
        TFileResult<TExclusiveFile> output = TExclusiveFile::CreateNew(TextOf(out));
        Property.Expect(input && output, "the fuzz target's own files cannot be opened");
        const TPatchServices services{[] {}, [](const std::string&) {}};
        plan = StandardPlanCopyAndClose(*input, *output, options, services, LinkedQpdfWork());
    } catch (const EStandardRefusal& refusal) {
        Property.Expect(refusal.Kind() != TRefusal::NoValidRevision &&
                            refusal.Kind() != TRefusal::NotAsWritten,
                        "a refusal that blames this tool: " + std::string(refusal.what()));
        Property.Expect(!fs::exists(out), "a refused file leaves an output behind");
        return 0;
    } catch (const std::exception& failure) {
        PropertyFails(Property.target,
                      std::string("a failure that is no refusal: ") + failure.what());
    }
    CheckWritten(in, out, options, plan);
    return 0;
}
