/*
 * Opens a PDF with libqpdf and turns what goes wrong into refusals. Trouble comes in two ways: as
 * exceptions, which OpenStandardPdf and RaiseLibraryFailure reword unless they are the file
 * layer's, and as warnings, which pile up silently in the QPDF object until RefuseDamage sorts
 * them. A caller therefore does its reading first and calls RefuseDamage before it relies on the
 * result, since a repaired file raises nothing by itself.
 */
#include "standard/StandardPdf.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <qpdf/QPDFExc.hh>
#include <qpdf/QUtil.hh>

// Must be called while `failure` is being handled: a bare throw raises the current exception again
// with its own type, and outside a handler it would end the program.
void RaiseLibraryFailure(const std::exception& failure, const std::string& name,
                         const TRefusalOutcome& outcome)
{
    if (dynamic_cast<const EPatchInterrupted*>(&failure) != nullptr)
        throw;
    // Tested before EPatchError, its base class, whose branch would let a refusal through without
    // the outcome.
    if (const auto* refusal = dynamic_cast<const EStandardRefusal*>(&failure)) {
        if (refusal->Reason().Tells(outcome.text.parts.front().text))
            throw;
        EStandardRefusal told(refusal->Kind(), refusal->Failure()->path,
                              refusal->Reason().With(outcome.text));
        // The new refusal starts with the flag unset, so it is carried over; callers decide by it
        // whether to look for an insertion's original.
        if (refusal->Reconstructed())
            told.SetReconstructed();
        throw told;
    }
    if (const auto* error = dynamic_cast<const EPatchError*>(&failure);
        error != nullptr && error->Failure() != nullptr)
        throw; // the file layer's, which the user is told as it is
    throw EStandardRefusal(
        outcome.kind, name,
        TRefusalReason{{{.words = LibraryReason(failure.what(), name)}}}.With(outcome.text));
}

std::unique_ptr<QPDF> OpenStandardPdf(std::shared_ptr<InputSource> source,
                                      const std::optional<std::string>& password,
                                      const TRefusalOutcome& outcome)
{
    const std::string name = source->getName();
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processInputSource(source, password ? password->c_str() : nullptr);
    } catch (const QPDFExc& failure) {
        if (failure.getErrorCode() != qpdf_e_password)
            throw EStandardRefusal(
                outcome.kind, name,
                TRefusalReason{{{.words = LibraryReason(failure.what(), name)}}}.With(
                    outcome.text));
        throw EStandardRefusal(
            TRefusal::NeedsPassword, name,
            TRefusalReason{{{password ? N_("the password from --password-file does not open %s")
                                      : N_("%s needs a password: give it with "
                                           "--password-file FILE")}}}
                .With(outcome.text));
    } catch (const EPatchError&) {
        // Has to stand before the std::exception handler, which would turn a failed read into a
        // refusal of the file.
        throw;
    } catch (const std::exception& failure) { // libqpdf's own, which names no file
        throw EStandardRefusal(
            outcome.kind, name,
            TRefusalReason{{{.words = "%s: " + ReasonText(failure.what())}}}.With(outcome.text));
    }
    return pdf;
}

QPDFObjectHandle Entry(QPDFObjectHandle object, const std::string& key)
{
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

bool IsInteger(const QPDFTokenizer::Token& token, long long value)
{
    // Compares numbers, not spelling, so 007 matches 7. The token type is tested first, so that
    // only digits with a sign reach the conversion.
    return token.isInteger() && QUtil::string_to_ll(token.getValue().c_str()) == value;
}

namespace {

// The object a warning is about, when it names one.
std::optional<QPDFObjGen> ObjectOf(const QPDFExc& warning)
{
    int number = 0, generation = 0;
    // "object 12 0" gives 12 and 0, whatever follows; a text that begins otherwise, such as
    // "trailer", names no object.
    if (std::sscanf(warning.getObject().c_str(), "object %d %d", &number, &generation) != 2)
        return std::nullopt;
    return QPDFObjGen(number, generation);
}

// A warning given while the cross-reference was read that changes none of its entries.
bool LeavesEntries(const QPDFExc& warning)
{
    // Goes by libqpdf's exact wording: a text not known here counts as damage when it came during
    // opening.
    const std::string& detail = warning.getMessageDetail();
    return detail == "extraneous whitespace seen before xref" ||
           detail.rfind("reported number of objects", 0) == 0 || detail == "can't find PDF header";
}

} // namespace

bool Reconstructed(const std::vector<QPDFExc>& warnings)
{
    return std::any_of(warnings.begin(), warnings.end(), [](auto& warning) {
        return warning.getMessageDetail().find("reconstruct") != std::string::npos;
    });
}

std::vector<std::string> RefuseDamage(QPDF& pdf, const char* damaged,
                                      const std::vector<QPDFObjGen>& vital,
                                      const TRefusalOutcome& outcome, std::size_t opening)
{
    // getWarnings empties libqpdf's list, so a later call sees only newer warnings and counts them
    // from 0 again, which suits the default `opening` of 0.
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    const bool reconstructed = Reconstructed(warnings);
    const std::string name = pdf.getFilename();
    std::string damage;
    std::vector<std::string> others;
    for (std::size_t index = 0; index < warnings.size(); ++index) {
        const QPDFExc& warning = warnings[index];
        const std::optional<QPDFObjGen> object = ObjectOf(warning);
        // Once the cross-reference was rebuilt, every warning not about one object tells how. A
        // cross-reference stream that did not decode as written loses entries without one.
        const bool underUpdate =
            (index < opening && !LeavesEntries(warning)) ||
            warning.getObject().rfind("xref stream", 0) == 0 ||
            (object ? std::find(vital.begin(), vital.end(), *object) != vital.end()
                    : reconstructed || warning.getObject() == "trailer");
        // With `opening` 2 and object 7 0 not vital, a warning about it at index 1 refuses the
        // file unless LeavesEntries excuses it, while the same one at index 2 goes to `others`.
        if (underUpdate)
            damage += "\n  " + LibraryReason(warning.what(), name);
        else
            others.push_back(LibraryReason(warning.what(), name));
    }
    if (!damage.empty()) {
        EStandardRefusal refusal(outcome.kind, name,
                                 TRefusalReason{{{damaged}}}.With(outcome.text).With({{}, damage}));
        if (reconstructed)
            refusal.SetReconstructed();
        throw refusal;
    }
    return others;
}
