#include "standard/StandardPdf.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <qpdf/QPDFExc.hh>

#include "patch/PatchError.h"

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
    } catch (const EPatchError&) {
        throw;
    } catch (const std::exception& failure) { // libqpdf's own, which names no file
        throw EPatchError(name + ": " + failure.what() + "; " + outcome);
    }
    return pdf;
}

QPDFObjectHandle Entry(QPDFObjectHandle object, const std::string& key)
{
    return object.isDictionary() ? object.getKey(key) : QPDFObjectHandle::newNull();
}

namespace {

// The object a warning is about, when it names one.
std::optional<QPDFObjGen> ObjectOf(const QPDFExc& warning)
{
    int number = 0, generation = 0;
    if (std::sscanf(warning.getObject().c_str(), "object %d %d", &number, &generation) != 2)
        return std::nullopt;
    return QPDFObjGen(number, generation);
}

} // namespace

std::vector<std::string> RefuseDamage(QPDF& pdf, const std::string& damaged,
                                      const std::vector<QPDFObjGen>& vital,
                                      const std::string& outcome)
{
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    const bool reconstructed = std::any_of(warnings.begin(), warnings.end(), [](auto& warning) {
        return warning.getMessageDetail().find("reconstruct") != std::string::npos;
    });
    std::string damage;
    std::vector<std::string> others;
    for (const QPDFExc& warning : warnings) {
        const std::optional<QPDFObjGen> object = ObjectOf(warning);
        // Once the cross-reference was rebuilt, every warning not about one object tells how.
        const bool underUpdate = object
                                     ? std::find(vital.begin(), vital.end(), *object) != vital.end()
                                     : reconstructed || warning.getObject() == "trailer";
        if (underUpdate)
            damage += "\n  " + std::string(warning.what());
        else
            others.emplace_back(warning.what());
    }
    if (!damage.empty())
        throw EPatchError(damaged + "; " + outcome + ":" + damage);
    return others;
}
