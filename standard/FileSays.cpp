/*
 * Opens the held file in libqpdf through a source that leaves out the marks, then takes two names
 * from the catalog. What libqpdf throws on the way becomes a problem and a reason in the result,
 * while failures of the file itself and a request to stop go on to the caller. Warnings are looked
 * at last, after success and failure alike.
 */
#include "standard/FileSays.h"

#include <memory>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "files/ExclusiveFile.h"
#include "run/PatchError.h"
#include "standard/StandardPdf.h"
#include "standard/UnmarkedSource.h"

namespace {

// The name `object` holds, without its slash; nothing for another object.
std::optional<std::string> NameOf(QPDFObjectHandle object)
{
    // A lone slash counts as no name, so an empty string is never returned.
    if (!object.isName() || object.getName().size() < 2)
        return std::nullopt;
    return object.getName().substr(1);
}

} // namespace

TFileSays ReadFileSays(TExclusiveFile& input, std::int64_t size,
                       const std::vector<std::int64_t>& places,
                       const std::optional<std::string>& password)
{
    TFileSays says;
    QPDF pdf;
    // Warnings are only kept from being printed: they are still collected for getWarnings below.
    pdf.setSuppressWarnings(true);
    try {
        pdf.processInputSource(std::make_shared<TUnmarkedSource>(input, size, places),
                               password ? password->c_str() : nullptr);
        QPDFObjectHandle root = pdf.getRoot();
        says.layout = NameOf(Entry(root, "/PageLayout"));
        says.direction = NameOf(Entry(Entry(root, "/ViewerPreferences"), "/Direction"));
    } catch (const EPatchInterrupted&) {
        throw;
    } catch (const EPatchError& failure) {
        if (failure.Failure() != nullptr && failure.Failure()->step != TFileStep::Refuse)
            throw; // the file's own
        says.problem = TReadProblem::Unreadable;
        says.reason = LibraryReason(failure.what(), input.Name());
    } catch (const QPDFExc& failure) {
        // One libqpdf error code covers both password cases; whether a password was given tells
        // them apart.
        says.problem = failure.getErrorCode() != qpdf_e_password ? TReadProblem::Unreadable
                       : password                                ? TReadProblem::WrongPassword
                                                                 : TReadProblem::NeedsPassword;
        says.reason = LibraryReason(failure.what(), input.Name());
    } catch (const std::exception& failure) {
        says.problem = TReadProblem::Unreadable;
        says.reason = ReasonText(failure.what());
    }
    says.reconstructed = Reconstructed(pdf.getWarnings());
    // Only None is replaced, so a password's problem stays and the flag alone tells of the
    // reconstruction.
    if (says.reconstructed && says.problem == TReadProblem::None)
        says.problem = TReadProblem::Reconstructed;
    return says;
}
