#include "standard/CatalogRevision.h"

#include <exception>
#include <map>

#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"
#include "standard/StringCipher.h"

namespace {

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

// Viewer preferences that are an object of another kind (a page, the page tree, the catalog itself,
// the document information or the encryption dictionary): /Direction written there would change
// that object, and no reader would see it as a preference.
bool IsAnotherObject(QPDFObjectHandle preferences, QPDFObjectHandle root, QPDFObjectHandle trailer)
{
    if (!preferences.isIndirect())
        return false;
    for (QPDFObjectHandle other : {root, trailer.getKey("/Info"), trailer.getKey("/Encrypt")})
        if (other.isIndirect() && other.getObjGen() == preferences.getObjGen())
            return true;
    QPDFObjectHandle type = preferences.getKey("/Type");
    return (!type.isNull() && !type.isNameAndEquals("/ViewerPreferences")) ||
           preferences.hasKey("/Parent") || preferences.hasKey("/Kids");
}

bool IsSigned(QPDFObjectHandle root)
{
    QPDFObjectHandle flags = Entry(Entry(root, "/AcroForm"), "/SigFlags");
    return (flags.isInteger() && (flags.getIntValue() & 1) != 0) ||
           !Entry(Entry(root, "/Perms"), "/DocMDP").isNull();
}

} // namespace

std::vector<TWrittenObject> TCatalogRevision::Objects(TStandardPlan& plan)
{
    root_ = pdf_.getTrailer().getKey("/Root");
    {
        const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf_.getXRefTable();
        places_ = LookAtObjectPlaces(table, input_, size_, header_);
        if (root_.isIndirect()) {
            try {
                catalogAt_ =
                    FindWritten(pdf_, table, input_, size_, header_, root_.getObjGen(), "");
            } catch (const std::exception&) {
                // Looked for again where it is needed, and refused there as anything else is.
            }
        }
    }
    if (!root_.isIndirect() || !root_.isDictionary())
        Refuse(TRefusal::Damaged, N_("%s has no catalog dictionary"));
    // The encryption dictionary's strings are not encrypted, and readers take it from the newest
    // revision: a catalog that is that dictionary too could only be written as one or the other.
    QPDFObjectHandle encryption = pdf_.getTrailer().getKey("/Encrypt");
    if (encryption.isIndirect() && encryption.getObjGen() == root_.getObjGen())
        Refuse(TRefusal::Damaged, N_("%s has a catalog that is its encryption dictionary too"));
    QPDFObjectHandle preferences = root_.getKey("/ViewerPreferences");
    // A reference to no object (a wrong generation, a number past /Size) reads as null:
    // the preferences are absent, and their number may belong to a live object.
    const bool dangling = preferences.isIndirect() && preferences.isNull();
    if (!preferences.isNull() && !preferences.isDictionary())
        Refuse(TRefusal::Damaged, N_("%s has viewer preferences that are not a dictionary"));
    if (!dangling && IsAnotherObject(preferences, root_, pdf_.getTrailer()))
        Refuse(TRefusal::Damaged, N_("%s has viewer preferences that are not a dictionary of "
                                     "their own (they are another object, such as a page)"));
    if (ForbidsChanges(root_))
        Refuse(TRefusal::Certified, N_("%s is certified to allow no change at all (DocMDP /P 1)"));
    if (IsSigned(root_))
        plan.warnings.push_back({.kind = TWarning::Signed});
    if (pdf_.isLinearized())
        plan.warnings.push_back({.kind = TWarning::Linearized});

    QPDFObjectHandle direction = Entry(preferences, "/Direction");
    const bool rightToLeft = direction.isNameAndEquals("/R2L");
    const bool laidOut = options_.layout.empty() ||
                         root_.getKey("/PageLayout").isNameAndEquals("/" + options_.layout);
    if (!direction.isNull() && !rightToLeft)
        plan.warnings.push_back(
            {.kind = TWarning::DirectionReplaced, .value = ReasonText(direction.unparse())});
    if (!rightToLeft)
        plan.changes = "/Direction /R2L";
    if (!laidOut)
        plan.changes +=
            std::string(plan.changes.empty() ? "" : " ") + "/PageLayout /" + options_.layout;

    std::vector<TWrittenObject> objects;
    std::map<std::string, std::string> catalog;
    if (!laidOut)
        catalog["/PageLayout"] = "/" + options_.layout;
    const std::map<std::string, std::string> merged = {{"/Direction", "/R2L"}};
    if (!rightToLeft && preferences.isIndirect() && !dangling) {
        objects.push_back(Revised(preferences, ChangedDictionaryDigest(preferences, merged),
                                  {merged, "", {}}, plan));
    } else if (!rightToLeft) {
        // Preferences in the catalog, none, or a reference to no object: a dictionary in the
        // catalog then.
        QPDFObjectHandle inside =
            preferences.isDictionary() ? preferences : QPDFObjectHandle::newDictionary();
        std::map<std::string, std::string> changes = catalog;
        changes["/ViewerPreferences"] = ChangedDictionaryText(inside, merged).Joined();
        objects.push_back(Revised(root_, ChangedDictionaryDigest(root_, changes),
                                  {catalog, "/ViewerPreferences", merged}, plan));
        return objects;
    }
    if (!catalog.empty())
        objects.push_back(
            Revised(root_, ChangedDictionaryDigest(root_, catalog), {catalog, "", {}}, plan));
    return objects;
}

std::vector<QPDFObjGen> TCatalogRevision::Vital() const
{
    std::vector<QPDFObjGen> vital = {root_.getObjGen()};
    for (QPDFObjectHandle object :
         {Entry(root_, "/ViewerPreferences"), pdf_.getTrailer().getKey("/Encrypt")})
        if (object.isIndirect())
            vital.push_back(object.getObjGen());
    return vital;
}

TWrittenObject TCatalogRevision::Revised(QPDFObjectHandle original, const std::string& digest,
                                         const TDictionaryChanges& changes,
                                         TStandardPlan& plan) const
{
    const int number = original.getObjectID(), generation = original.getGeneration();
    const TStringCipher cipher(pdf_, number, generation);
    plan.objects.push_back({number, generation, digest, cipher});
    const char* refusal =
        original.getObjGen() == root_.getObjGen()
            ? N_("%s: its catalog cannot be read as the file writes it")
            : N_("%s: its viewer preferences cannot be read as the file writes them");
    return {number, generation, WrittenAt(original, refusal), changes, cipher, refusal};
}

TWrittenAt TCatalogRevision::WrittenAt(QPDFObjectHandle object, const char* refusal) const
{
    if (object.getObjGen() == root_.getObjGen() && catalogAt_)
        return *catalogAt_;
    return FindWritten(pdf_, pdf_.getXRefTable(), input_, size_, header_, object.getObjGen(),
                       refusal);
}

void TCatalogRevision::Refuse(TRefusal kind, const char* why) const
{
    throw EStandardRefusal(kind, pdf_.getFilename(), {{{why}, {NothingWritten}}});
}
