#include "standard/StandardPlan.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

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

// The last cross-reference section: where it starts, and whether it is a table or a stream.
struct TLastXref {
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

// libqpdf found the same "startxref" near the end of the file when it opened it without a
// warning; this only takes its number again, and looks at what it points to.
TLastXref FindLastXref(TExclusiveFile& input, const std::string& name, std::int64_t size)
{
    constexpr std::int64_t Tail = 1024;
    const std::int64_t start = size > Tail ? size - Tail : 0;
    const std::string tail = ReadBytes(input, name, start, static_cast<std::size_t>(size - start));
    const std::size_t keyword = tail.rfind("startxref");
    std::size_t at = keyword == std::string::npos ? tail.size() : keyword + 9;
    while (at < tail.size() && std::strchr(" \t\r\n\f", tail[at]) != nullptr)
        ++at;
    TLastXref last;
    bool digits = false;
    for (; at < tail.size() && tail[at] >= '0' && tail[at] <= '9'; ++at, digits = true)
        last.offset = last.offset * 10 + (tail[at] - '0');
    if (!digits || last.offset >= size)
        throw EPatchError(name + " has no usable startxref at its end; " + NothingWritten);
    std::string head = ReadBytes(input, name, last.offset, 64);
    head.erase(0, head.find_first_not_of(" \t\r\n\f"));
    last.kind = head.starts_with("xref") ? TXrefKind::Table : TXrefKind::Stream;
    return last;
}

// A certified document whose DocMDP permissions (/P 1) allow no change at all.
bool ForbidsChanges(QPDFObjectHandle root)
{
    QPDFObjectHandle references = Entry(Entry(Entry(root, "/Perms"), "/DocMDP"), "/Reference");
    if (!references.isArray())
        return false;
    for (QPDFObjectHandle& reference : references.aitems()) {
        if (Entry(reference, "/TransformMethod").isNameAndEquals("/DocMDP") &&
            Entry(Entry(reference, "/TransformParams"), "/P").isInteger() &&
            Entry(Entry(reference, "/TransformParams"), "/P").getIntValue() == 1)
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

class TPlanner {
public:
    TPlanner(QPDF& pdf, const std::string& name, const TStandardOptions& options)
        : pdf_(pdf), name_(name), options_(options)
    {
    }

    // The objects of the revision, as written; none when the catalog already says everything
    // asked. plan.objects gets them as a reader sees them.
    std::vector<TRevisionObject> Objects(TStandardPlan& plan)
    {
        root_ = pdf_.getTrailer().getKey("/Root");
        if (!root_.isIndirect() || !root_.isDictionary())
            throw EPatchError(name_ + " has no catalog dictionary; " + NothingWritten);
        QPDFObjectHandle preferences = root_.getKey("/ViewerPreferences");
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
        QPDFObjectHandle catalog = root_.shallowCopy();
        bool catalogChanged = !laidOut;
        if (!laidOut)
            catalog.replaceKey("/PageLayout", QPDFObjectHandle::newName("/" + options_.layout));
        if (!rightToLeft) {
            QPDFObjectHandle merged = preferences.isDictionary()
                                          ? preferences.shallowCopy()
                                          : QPDFObjectHandle::newDictionary();
            merged.replaceKey("/Direction", QPDFObjectHandle::newName("/R2L"));
            if (preferences.isIndirect()) {
                objects.push_back(Revised(preferences, merged, plan));
            } else {
                catalog.replaceKey("/ViewerPreferences", merged);
                catalogChanged = true;
            }
        }
        if (catalogChanged)
            objects.push_back(Revised(root_, catalog, plan));
        return objects;
    }

private:
    TRevisionObject Revised(QPDFObjectHandle original, QPDFObjectHandle value,
                            TStandardPlan& plan) const
    {
        const int number = original.getObjectID(), generation = original.getGeneration();
        plan.objects.push_back({number, generation, ObjectText(value, TStringCipher())});
        return {number, generation,
                ObjectText(value, TStringCipher(pdf_, number, generation, name_))};
    }

    QPDF& pdf_;
    const std::string& name_;
    const TStandardOptions& options_;
    QPDFObjectHandle root_;
};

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
        const std::vector<TRevisionObject> objects =
            TPlanner(*pdf, InputPath, options).Objects(plan);
        RefuseWarnings(*pdf, InputPath, NothingWritten);
        if (objects.empty())
            return;
        const TLastXref last = FindLastXref(input, InputPath, *size);
        const std::string end = ReadBytes(input, InputPath, *size - 1, 1);
        plan.revision = WriteRevision(*size, end == "\n" || end == "\r", objects, last.kind,
                                      CarriedTrailer(pdf->getTrailer(), last, InputPath));
    });
    CheckReadsBack(std::make_shared<THeldFileSource>(input, *size, InputPath, plan.revision),
                   InputPath, options, plan.objects, NothingWritten);
    return plan;
}
