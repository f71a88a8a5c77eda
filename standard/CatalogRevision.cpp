#include "standard/CatalogRevision.h"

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

bool IsSigned(QPDFObjectHandle root)
{
    QPDFObjectHandle flags = Entry(Entry(root, "/AcroForm"), "/SigFlags");
    return (flags.isInteger() && (flags.getIntValue() & 1) != 0) ||
           !Entry(Entry(root, "/Perms"), "/DocMDP").isNull();
}

} // namespace

std::vector<TRevisionObject> TCatalogRevision::Objects(TStandardPlan& plan)
{
    root_ = pdf_.getTrailer().getKey("/Root");
    if (!root_.isIndirect() || !root_.isDictionary())
        Refuse(TRefusal::Damaged, N_("%s has no catalog dictionary"));
    QPDFObjectHandle preferences = root_.getKey("/ViewerPreferences");
    // A reference to no object (a wrong generation, a number past /Size) reads as null:
    // the preferences are absent, and their number may belong to a live object.
    const bool dangling = preferences.isIndirect() && preferences.isNull();
    if (!preferences.isNull() && !preferences.isDictionary())
        Refuse(TRefusal::Damaged, N_("%s has viewer preferences that are not a dictionary"));
    if (ForbidsChanges(root_))
        Refuse(TRefusal::Certified, N_("%s is certified to allow no change at all (DocMDP /P 1)"));
    if (IsSigned(root_))
        plan.warnings.push_back(N_("signed: its signatures stay valid, but no longer cover the "
                                   "whole file"));
    if (pdf_.isLinearized())
        plan.warnings.push_back(N_("linearized: fast web view is lost"));

    QPDFObjectHandle direction = Entry(preferences, "/Direction");
    const bool rightToLeft = direction.isNameAndEquals("/R2L");
    const bool laidOut = options_.layout.empty() ||
                         root_.getKey("/PageLayout").isNameAndEquals("/" + options_.layout);
    if (!direction.isNull() && !rightToLeft)
        plan.warnings.push_back(WithValue(DirectionReplaced, ReasonText(direction.unparse())));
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
                    changes["/ViewerPreferences"] = text(cipher).Joined();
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

std::vector<QPDFObjGen> TCatalogRevision::Vital() const
{
    std::vector<QPDFObjGen> vital = {root_.getObjGen()};
    for (QPDFObjectHandle object :
         {Entry(root_, "/ViewerPreferences"), pdf_.getTrailer().getKey("/Encrypt")})
        if (object.isIndirect())
            vital.push_back(object.getObjGen());
    return vital;
}

TRevisionObject TCatalogRevision::Revised(QPDFObjectHandle original, const TTextFor& text,
                                          TStandardPlan& plan) const
{
    const int number = original.getObjectID(), generation = original.getGeneration();
    const TStringCipher cipher(pdf_, number, generation);
    TRevisionObject written{number, generation, text(cipher)};
    // Digested where it stands, never copied: a catalog may be large.
    const std::string digest =
        cipher.Plain() ? TextDigest(written.value) : TextDigest(text(TStringCipher()));
    plan.objects.push_back({number, generation, digest});
    return written;
}

void TCatalogRevision::Refuse(TRefusal kind, const std::string& why) const
{
    throw EStandardRefusal(kind, pdf_.getFilename(), why + "; " + NothingWritten);
}
