#include "standard/ObjectPlaces.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include "files/FileFailure.h"
#include "standard/HeldFileSource.h"

namespace {

bool IsNumber(const QPDFTokenizer::Token& token, long long value)
{
    return token.isInteger() && QUtil::string_to_ll(token.getValue().c_str()) == value;
}

bool IsDelimiterOrSpace(char c)
{
    return std::string_view(" \t\r\n\f\v()<>[]{}/%", 17).find(c) != std::string_view::npos ||
           c == '\0';
}

// Whether "N G obj" begins at `at`, as libqpdf reads it: its tokenizer's three tokens, but first
// the bytes of the usual form, which settle nearly every object without it.
bool BeginsAt(InputSource& source, std::shared_ptr<InputSource> shared, std::int64_t at,
              QPDFObjGen object)
{
    const std::string usual =
        std::to_string(object.getObj()) + " " + std::to_string(object.getGen()) + " obj";
    char bytes[40] = {};
    source.seek(at, SEEK_SET);
    const std::size_t read = source.read(bytes, usual.size() + 1);
    if (read >= usual.size() && usual.compare(0, usual.size(), bytes, usual.size()) == 0 &&
        (read == usual.size() || IsDelimiterOrSpace(bytes[usual.size()])))
        return true;
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    source.seek(at, SEEK_SET);
    return IsNumber(tokenizer.readToken(shared, "", true), object.getObj()) &&
           IsNumber(tokenizer.readToken(shared, "", true), object.getGen()) &&
           tokenizer.readToken(shared, "", true).isWord("obj");
}

} // namespace

std::optional<QPDFObjGen> FirstMisplacedObject(const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                                               TExclusiveFile& input, std::int64_t size,
                                               std::int64_t header)
{
    const auto source = std::make_shared<THeldFileSource>(input, size);
    for (const auto& [object, entry] : table)
        if (entry.getType() == 1 && entry.getOffset() != 0 &&
            !BeginsAt(*source, source, header + entry.getOffset(), object))
            return object;
    return std::nullopt;
}

void RefuseMisplacedObject(const std::string& name, QPDFObjGen object,
                           const TRefusalOutcome& outcome)
{
    EStandardRefusal refusal(
        outcome.kind, name,
        TRefusalReason{{{N_("%s is damaged: its cross-reference places an object where the file "
                            "does not hold it, so readers would rebuild the cross-reference, "
                            "reading an update into it"),
                         ReasonText(object.unparse(' ') + " obj")}}}
            .With(outcome.text));
    refusal.SetReconstructed();
    throw refusal;
}
