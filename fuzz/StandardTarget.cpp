// The standard mode on arbitrary bytes as a PDF, with a password file of arbitrary bytes: the file
// is refused (a kind, and no output left behind) or written, and then the input is a prefix of the
// output, libqpdf reads /Direction /R2L (and the asked layout) from it, and every object of the
// input that the revision leaves alone reads the same. A refusal that blames this tool rather
// than the file (a revision that does not read back as planned) breaks the property too.
//
// Input: a byte whose bit 0 asks for a password file and bits 1-2 for a layout; with a password
// file, its bytes up to the first newline; then the PDF.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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
    std::map<QPDFObjGen, bool> revised;
    for (const TPlannedObject& object : plan.objects)
        revised[QPDFObjGen(object.number, object.generation)] = true;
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
