#include "standard/StandardPlan.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "files/ExclusiveFile.h"
#include "patch/PatchError.h"
#include "patch/PatchText.h"
#include "standard/HeldFileSource.h"
#include "standard/ObjectText.h"
#include "standard/RevisionWriter.h"
#include "standard/StandardPdf.h"
#include "standard/StringCipher.h"

namespace {

constexpr const char* NothingWritten = "nothing was written";

// Where the file's own offsets count from, and its last cross-reference section as libqpdf reads
// it: where it starts (counted from the header, as /Prev must say) and whether it is a table or a
// stream.
struct TLastXref {
    std::int64_t header = 0; // bytes before "%PDF-"
    std::int64_t offset = 0;
    TXrefKind kind = TXrefKind::Table;
};

std::string ReadBytes(TExclusiveFile& input, const std::string& name, std::int64_t offset,
                      std::size_t length)
{
    std::string bytes(length, '\0');
    const auto got = input.ReadAt(offset, bytes.data(), length);
    if (!got)
        throw EPatchError(PatchText::WithPath(PatchText::CannotRead, name));
    bytes.resize(*got);
    return bytes;
}

// Bytes before the header, such as a mail header or a byte-order mark: readers find "%PDF-" in
// the first 1024 bytes and count every offset of the file from there.
std::int64_t HeaderOffset(TExclusiveFile& input, const std::string& name)
{
    const std::size_t at = ReadBytes(input, name, 0, 1024).find("%PDF-");
    return at == std::string::npos ? 0 : static_cast<std::int64_t>(at);
}

// Takes the number after the last "startxref" of the file's end that libqpdf accepts: the keyword
// followed by a whole integer token, within the same 1054 bytes.
class TStartxrefFinder : public InputSource::Finder {
public:
    explicit TStartxrefFinder(std::shared_ptr<InputSource> source) : source_(std::move(source)) {}

    bool check() override
    {
        QPDFTokenizer tokenizer;
        if (!tokenizer.readToken(source_, "", true).isWord("startxref"))
            return false;
        const QPDFTokenizer::Token number = tokenizer.readToken(source_, "", true);
        if (!number.isInteger())
            return false;
        const std::string& digits = number.getValue();
        const char* end = digits.data() + digits.size();
        const auto [at, error] =
            std::from_chars(digits.data() + (digits.starts_with('+') ? 1 : 0), end, offset_);
        valid_ = error == std::errc() && at == end && offset_ >= 0;
        return true;
    }

    // The offset, or empty when the number is negative or too large.
    std::optional<std::int64_t> Offset() const
    {
        return valid_ ? std::optional(offset_) : std::nullopt;
    }

private:
    std::shared_ptr<InputSource> source_;
    std::int64_t offset_ = 0;
    bool valid_ = false;
};

// The dictionary that the section at `at` ends with: a table's trailer, or a stream's dictionary.
QPDFObjectHandle SectionDictionary(QPDF& pdf, std::shared_ptr<InputSource> source, std::int64_t at,
                                   TXrefKind kind)
{
    class TTrailerFinder : public InputSource::Finder {
    public:
        explicit TTrailerFinder(std::shared_ptr<InputSource> source) : source_(source) {}
        bool check() override
        {
            return QPDFTokenizer().readToken(source_, "", true).isWord("trailer");
        }

    private:
        std::shared_ptr<InputSource> source_;
    };
    QPDFTokenizer tokenizer;
    source->seek(at, SEEK_SET);
    if (kind == TXrefKind::Table) {
        TTrailerFinder finder(source);
        if (!source->findFirst("trailer", at, 0, finder))
            return QPDFObjectHandle::newNull();
    } else {
        for (int token = 0; token < 3; ++token) // "N G obj"
            tokenizer.readToken(source, "", true);
    }
    bool empty = false;
    return QPDFObjectHandle::parse(source, "the last cross-reference section", tokenizer, empty,
                                   nullptr, &pdf);
}

// The file's last section, found as libqpdf found it, and checked to be the one whose trailer
// libqpdf read: an update that pointed anywhere else would hide the file's later revisions.
TLastXref FindLastXref(QPDF& pdf, TExclusiveFile& input, const std::string& name, std::int64_t size)
{
    TLastXref last;
    last.header = HeaderOffset(input, name);
    const auto source = std::make_shared<THeldFileSource>(input, size, name);
    TStartxrefFinder finder(source);
    const std::int64_t window = std::max(last.header, size - 1054);
    const bool found = source->findLast("startxref", window, 0, finder);
    const std::string unusable = name + " has no usable startxref at its end; " + NothingWritten;
    if (!found || !finder.Offset() || *finder.Offset() >= size - last.header)
        throw EPatchError(unusable);
    last.offset = *finder.Offset();
    const std::int64_t at = last.header + last.offset;
    std::string head = ReadBytes(input, name, at, 64);
    head.erase(0, head.find_first_not_of(" \t\r\n\f"));
    last.kind = head.starts_with("xref") ? TXrefKind::Table : TXrefKind::Stream;
    if (SectionDictionary(pdf, source, at, last.kind).unparse() != pdf.getTrailer().unparse())
        throw EPatchError(name +
                          ": its startxref does not lead to the trailer that libqpdf read; " +
                          NothingWritten);
    return last;
}

// A certified document whose DocMDP permissions (/P 1) allow no change at all. A /Reference
// that is one dictionary rather than an array, and /P written as 1.0, are read the same way.
bool ForbidsChanges(QPDFObjectHandle root)
{
    QPDFObjectHandle reference = Entry(Entry(Entry(root, "/Perms"), "/DocMDP"), "/Reference");
    std::vector<QPDFObjectHandle> references;
    if (reference.isArray())
        references = reference.getArrayAsVector();
    else if (reference.isDictionary())
        references.push_back(reference);
    for (QPDFObjectHandle& item : references) {
        QPDFObjectHandle permissions = Entry(Entry(item, "/TransformParams"), "/P");
        if (Entry(item, "/TransformMethod").isNameAndEquals("/DocMDP") && permissions.isNumber() &&
            permissions.getNumericValue() == 1.0)
            return true;
    }
    return false;
}

bool IsSigned(QPDFObjectHandle root)
{
    QPDFObjectHandle flags = Entry(Entry(root, "/AcroForm"), "/SigFlags");
    return (flags.isInteger() && (flags.getIntValue() & 1) != 0) ||
           !Entry(Entry(root, "/Perms"), "/DocMDP").isNull();
}

std::string Reference(QPDFObjectHandle object)
{
    return std::to_string(object.getObjectID()) + " " + std::to_string(object.getGeneration()) +
           " R";
}

std::string RandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    QPDFCryptoProvider::getImpl()->provideRandomData(reinterpret_cast<unsigned char*>(bytes.data()),
                                                     count);
    return bytes;
}

// The trailer entries that the update carries over. The file's identifier keeps its first
// string, which encryption keys are made from, and gets a new second one, as an update should.
TRevisionTrailer CarriedTrailer(QPDFObjectHandle trailer, const TLastXref& last,
                                const std::string& name)
{
    TRevisionTrailer carried;
    carried.previous = last.offset;
    QPDFObjectHandle size = trailer.getKey("/Size");
    if (!size.isInteger() || size.getIntValue() <= 0 || size.getIntValue() > 8'388'607)
        throw EPatchError(name + " has no usable /Size in its trailer; " + NothingWritten);
    carried.size = static_cast<int>(size.getIntValue());
    carried.entries.emplace_back("/Root", Reference(trailer.getKey("/Root")));
    for (const char* key : {"/Info", "/Encrypt"}) {
        QPDFObjectHandle value = trailer.getKey(key);
        if (value.isIndirect())
            carried.entries.emplace_back(key, Reference(value));
        else if (!value.isNull())
            carried.entries.emplace_back(key, value.unparse());
    }
    QPDFObjectHandle id = trailer.getKey("/ID");
    if (id.isArray() && id.getArrayNItems() > 0 && id.getArrayItem(0).isString())
        carried.entries.emplace_back("/ID", std::string("[") +
                                                HexString(id.getArrayItem(0).getStringValue()) +
                                                " " + HexString(RandomBytes(16)) + "]");
    return carried;
}

// The text of a revised object for each cipher: the value as written, and as read back.
using TTextFor = std::function<std::string(const TStringCipher&)>;

class TPlanner {
public:
    TPlanner(QPDF& pdf, const std::string& name, const TStandardOptions& options)
        : pdf_(pdf), name_(name), options_(options)
    {
    }

    // The objects of the revision, as written; none when the catalog already says everything
    // asked. plan.objects gets what a reader must see of them.
    std::vector<TRevisionObject> Objects(TStandardPlan& plan)
    {
        root_ = pdf_.getTrailer().getKey("/Root");
        if (!root_.isIndirect() || !root_.isDictionary())
            throw EPatchError(name_ + " has no catalog dictionary; " + NothingWritten);
        QPDFObjectHandle preferences = root_.getKey("/ViewerPreferences");
        // A reference to no object (a wrong generation, a number past /Size) reads as null:
        // the preferences are absent, and their number may belong to a live object.
        const bool dangling = preferences.isIndirect() && preferences.isNull();
        if (!preferences.isNull() && !preferences.isDictionary())
            throw EPatchError(name_ + " has viewer preferences that are not a dictionary; " +
                              NothingWritten);
        if (ForbidsChanges(root_))
            throw EPatchError(name_ + " is certified to allow no change at all (DocMDP /P 1); " +
                              NothingWritten);
        if (IsSigned(root_))
            plan.warnings.push_back("signed: its signatures stay valid, but no longer cover the "
                                    "whole file");
        if (pdf_.isLinearized())
            plan.warnings.push_back("linearized: fast web view is lost");

        QPDFObjectHandle direction = Entry(preferences, "/Direction");
        const bool rightToLeft = direction.isNameAndEquals("/R2L");
        const bool laidOut = options_.layout.empty() ||
                             root_.getKey("/PageLayout").isNameAndEquals("/" + options_.layout);
        if (!direction.isNull() && !rightToLeft)
            plan.warnings.push_back("/Direction " + direction.unparse() + " replaced by /R2L");
        if (!rightToLeft)
            plan.changes = "/Direction /R2L";
        if (!laidOut)
            plan.changes +=
                std::string(plan.changes.empty() ? "" : " ") + "/PageLayout /" + options_.layout;

        std::vector<TRevisionObject> objects;
        std::map<std::string, std::string> catalog;
        if (!laidOut)
            catalog["/PageLayout"] = "/" + options_.layout;
        if (!rightToLeft) {
            const std::map<std::string, std::string> merged = {{"/Direction", "/R2L"}};
            if (preferences.isIndirect() && !dangling) {
                objects.push_back(Revised(
                    preferences,
                    [&](const TStringCipher& cipher) {
                        return ChangedDictionaryText(preferences, merged, cipher);
                    },
                    plan));
            } else {
                QPDFObjectHandle inside =
                    preferences.isDictionary() ? preferences : QPDFObjectHandle::newDictionary();
                auto text = [inside, merged](const TStringCipher& cipher) {
                    return ChangedDictionaryText(inside, merged, cipher);
                };
                objects.push_back(Revised(
                    root_,
                    [&](const TStringCipher& cipher) {
                        std::map<std::string, std::string> changes = catalog;
                        changes["/ViewerPreferences"] = text(cipher);
                        return ChangedDictionaryText(root_, changes, cipher);
                    },
                    plan));
                return objects;
            }
        }
        if (!catalog.empty())
            objects.push_back(Revised(
                root_,
                [&](const TStringCipher& cipher) {
                    return ChangedDictionaryText(root_, catalog, cipher);
                },
                plan));
        return objects;
    }

    // What the update stands on: the catalog and its preferences, and the encryption dictionary.
    std::vector<QPDFObjGen> Vital() const
    {
        std::vector<QPDFObjGen> vital = {root_.getObjGen()};
        for (QPDFObjectHandle object :
             {Entry(root_, "/ViewerPreferences"), pdf_.getTrailer().getKey("/Encrypt")})
            if (object.isIndirect())
                vital.push_back(object.getObjGen());
        return vital;
    }

private:
    TRevisionObject Revised(QPDFObjectHandle original, const TTextFor& text,
                            TStandardPlan& plan) const
    {
        const int number = original.getObjectID(), generation = original.getGeneration();
        const TStringCipher cipher(pdf_, number, generation, name_);
        TRevisionObject written{number, generation, text(cipher)};
        plan.objects.push_back(
            {number, generation,
             TextDigest(cipher.Plain() ? written.value : text(TStringCipher()))});
        return written;
    }

    QPDF& pdf_;
    const std::string& name_;
    const TStandardOptions& options_;
    QPDFObjectHandle root_;
};

// The outcome of a planned revision that does not read back as planned.
std::string NoValidRevision(const std::string& name)
{
    return "no valid revision could be made for " + name + " (a fault of this tool, not of the " +
           "file); " + NothingWritten;
}

} // namespace

TStandardPlan PlanStandard(TExclusiveFile& input, const std::string& InputPath,
                           const TStandardOptions& options)
{
    if (input.IsStream())
        throw EPatchError("--standard reads its input out of order, so it needs a file, not " +
                          InputPath);
    TStandardPlan plan;
    const auto size = input.Size();
    if (!size)
        throw EPatchError(PatchText::WithPath(PatchText::CannotRead, InputPath));
    plan.inputSize = *size;

    WithLibraryFailures(NothingWritten, [&] {
        const std::unique_ptr<QPDF> pdf =
            OpenStandardPdf(std::make_shared<THeldFileSource>(input, *size, InputPath), InputPath,
                            options.password, NothingWritten);
        TPlanner planner(*pdf, InputPath, options);
        std::vector<TRevisionObject> objects = planner.Objects(plan);
        const std::vector<std::string> others =
            RefuseDamage(*pdf, InputPath + " is damaged (libqpdf had to repair it)",
                         planner.Vital(), NothingWritten);
        if (!others.empty())
            plan.warnings.push_back("it already had " + std::to_string(others.size()) + " warning" +
                                    (others.size() == 1 ? "" : "s") +
                                    " from libqpdf, left as they were; the first: " + others[0]);
        if (objects.empty())
            return;
        const TLastXref last = FindLastXref(*pdf, input, InputPath, *size);
        const std::string end = ReadBytes(input, InputPath, *size - 1, 1);
        // Offsets in the revision count from the header, as the file's own do.
        const TRevisionTrailer trailer = CarriedTrailer(pdf->getTrailer(), last, InputPath);
        try {
            plan.revision = WriteRevision(*size - last.header, end == "\n" || end == "\r",
                                          std::move(objects), last.kind, trailer);
        } catch (const EPatchError& failure) {
            throw EPatchError(InputPath + ": the update cannot be written: " + failure.what() +
                              "; " + NothingWritten);
        }
    });
    return plan;
}

void CheckPlan(TExclusiveFile& input, const std::string& InputPath, const TStandardOptions& options,
               const TStandardPlan& plan)
{
    if (plan.revision.empty())
        return;
    const std::string outcome = NoValidRevision(InputPath);
    WithLibraryFailures(outcome, [&] {
        const std::unique_ptr<QPDF> pdf = OpenStandardPdf(
            std::make_shared<THeldFileSource>(input, plan.inputSize, InputPath, plan.revision),
            InputPath, options.password, outcome);
        QPDFObjectHandle root = pdf->getTrailer().getKey("/Root");
        const bool rightToLeft =
            Entry(Entry(root, "/ViewerPreferences"), "/Direction").isNameAndEquals("/R2L");
        const bool laidOut = options.layout.empty() ||
                             Entry(root, "/PageLayout").isNameAndEquals("/" + options.layout);
        bool asPlanned = true;
        std::vector<QPDFObjGen> vital;
        for (const TPlannedObject& object : plan.objects) {
            QPDFObjectHandle read = pdf->getObject(object.number, object.generation);
            asPlanned = asPlanned && TextDigest(ObjectText(read, TStringCipher())) == object.digest;
            vital.push_back(read.getObjGen());
        }
        RefuseDamage(*pdf, "the planned revision reads back with warnings", vital, outcome);
        if (!rightToLeft || !laidOut || !asPlanned)
            throw EPatchError("the planned revision does not read back as planned; " + outcome);
    });
}
