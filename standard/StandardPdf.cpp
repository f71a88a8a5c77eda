#include "standard/StandardPdf.h"

#include <qpdf/QPDFExc.hh>

#include "patch/PatchError.h"
#include "standard/ObjectText.h"
#include "standard/StringCipher.h"

void RaiseLibraryFailure(const std::exception& failure, const std::string& outcome)
{
    const std::string text = failure.what();
    if (dynamic_cast<const EPatchError*>(&failure) != nullptr &&
        text.find(outcome) != std::string::npos)
        throw;
    throw EPatchError(text + "; " + outcome);
}

std::unique_ptr<QPDF> OpenStandardPdf(std::shared_ptr<InputSource> source, const std::string& name,
                                      const std::optional<std::string>& password,
                                      const std::string& outcome)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processInputSource(source, password ? password->c_str() : nullptr);
    } catch (const QPDFExc& failure) {
        if (failure.getErrorCode() != qpdf_e_password)
            throw EPatchError(std::string(failure.what()) + "; " + outcome);
        throw EPatchError(password ? "the password from --password-file does not open " + name +
                                         "; " + outcome
                                   : name +
                                         " needs a password: give it with --password-file "
                                         "FILE; " +
                                         outcome);
    }
    return pdf;
}

QPDFObjectHandle Entry(QPDFObjectHandle object, const std::string& key)
{
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

void RefuseWarnings(QPDF& pdf, const std::string& name, const std::string& outcome)
{
    if (!pdf.anyWarnings())
        return;
    std::string text = name + " is damaged (libqpdf had to repair it); " + outcome + ":";
    for (const QPDFExc& warning : pdf.getWarnings())
        text += "\n  " + std::string(warning.what());
    throw EPatchError(text);
}

void CheckReadsBack(std::shared_ptr<InputSource> source, const std::string& name,
                    const TStandardOptions& options, const std::vector<TRevisionObject>& objects,
                    const std::string& outcome)
{
    WithLibraryFailures(outcome, [&] {
        const std::unique_ptr<QPDF> pdf = OpenStandardPdf(source, name, options.password, outcome);
        QPDFObjectHandle root = pdf->getTrailer().getKey("/Root");
        const bool rightToLeft =
            Entry(Entry(root, "/ViewerPreferences"), "/Direction").isNameAndEquals("/R2L");
        const bool laidOut = options.layout.empty() ||
                             Entry(root, "/PageLayout").isNameAndEquals("/" + options.layout);
        bool asPlanned = true;
        for (const TRevisionObject& object : objects)
            asPlanned = asPlanned &&
                        ObjectText(pdf->getObject(object.number, object.generation).shallowCopy(),
                                   TStringCipher()) == object.value;
        RefuseWarnings(*pdf, name, outcome);
        if (!rightToLeft || !laidOut || !asPlanned)
            throw EPatchError(name + " does not read back as planned; " + outcome);
    });
}
