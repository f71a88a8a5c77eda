#include "standard/LastXref.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include <qpdf/QPDFTokenizer.hh>

#include "files/ExclusiveFile.h"
#include "run/FileBytes.h"
#include "run/PatchError.h"
#include "standard/HeldFileSource.h"
#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"
#include "standard/WrittenObject.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::int64_t HeaderOffset(TExclusiveFile& input)
{
    // A little past 1024 bytes, for the version of a header that starts just before.
    const std::string start = BytesAt(input, 0, 1024 + 32);
    for (std::size_t at = start.find("%PDF-"); at != std::string::npos && at + 5 <= 1024;
         at = start.find("%PDF-", at + 1)) {
        std::size_t digit = at + 5;
        while (digit < start.size() && IsDigit(start[digit]))
            ++digit;
        if (digit > at + 5 && digit + 1 < start.size() && start[digit] == '.' &&
            IsDigit(start[digit + 1]))
            return static_cast<std::int64_t>(at);
    }
    return 0;
}

namespace {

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
            std::from_chars(digits.data() + (digits.rfind('+', 0) == 0 ? 1 : 0), end, offset_);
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

} // namespace

std::optional<std::int64_t> StartxrefOffset(std::shared_ptr<InputSource> source,
                                            std::int64_t header, std::int64_t size)
{
    TStartxrefFinder finder(source);
    if (!source->findLast("startxref", std::max(header, size - 1054), 0, finder))
        return std::nullopt;
    return finder.Offset();
}

QPDFObjectHandle SectionDictionary(QPDF& pdf, std::shared_ptr<InputSource> source, std::int64_t at,
                                   TXrefKind kind, std::int64_t& start)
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
    start = source->tell();
    bool empty = false;
    return QPDFObjectHandle::parse(source, "the last cross-reference section", tokenizer, empty,
                                   nullptr, &pdf);
}

namespace {

// A file whose last section cannot carry an update.
[[noreturn]] void Refuse(TExclusiveFile& input, const char* why)
{
    throw EStandardRefusal(TRefusal::Damaged, input.Name(), {{{why}, {NothingWritten}}});
}

// The object number of a value written "N G R" (as WrittenEntries gives a reference); nullopt for
// any other value.
std::optional<long long> ReferredNumber(const std::string& value)
{
    long long number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || value.size() < 2 || value.compare(value.size() - 2, 2, " R") != 0 ||
        at == end || *at != ' ')
        return std::nullopt;
    return number;
}

} // namespace

TLastXref FindLastXref(QPDF& pdf, TExclusiveFile& input, std::int64_t size)
{
    TLastXref last;
    last.header = HeaderOffset(input);
    const auto source = std::make_shared<THeldFileSource>(input, size);
    const std::optional<std::int64_t> offset = StartxrefOffset(source, last.header, size);
    if (!offset || *offset >= size - last.header)
        Refuse(input, N_("%s has no usable startxref at its end"));
    last.offset = *offset;
    const std::int64_t at = last.header + last.offset;
    std::string head = BytesAt(input, at, 64);
    head.erase(0, head.find_first_not_of(" \t\r\n\f"));
    last.kind = head.rfind("xref", 0) == 0 ? TXrefKind::Table : TXrefKind::Stream;
    std::int64_t start = 0;
    if (SectionDictionary(pdf, source, at, last.kind, start).unparse() !=
        pdf.getTrailer().unparse())
        Refuse(input, N_("%s: its startxref does not lead to the trailer that libqpdf read"));
    source->seek(start, SEEK_SET);
    last.written = WrittenEntries(source, {"/Root", "/Info", "/Encrypt"},
                                  N_("%s: its trailer cannot be read as the file writes it"));
    const std::string end = BytesAt(input, size - 1, 1);
    last.endsWithLineBreak = end == "\n" || end == "\r";
    return last;
}

TRevisionTrailer CarriedTrailer(QPDF& pdf, const TLastXref& last, bool libraryWarned)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    TRevisionTrailer carried;
    carried.previous = last.offset;
    QPDFObjectHandle size = trailer.getKey("/Size");
    long long objects = size.isInteger() ? size.getIntValue() : 0;
    // A cross-reference stream of the update takes the number /Size gives, which must be past
    // every object of the file, or it would take a live object's place. libqpdf warns whenever
    // /Size is not one past the highest number it read; only then is the whole table (a copy,
    // costly on a file of many objects) asked for that number.
    if (objects > 0 && libraryWarned) {
        const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
        if (!table.empty())
            objects = std::max(objects, table.rbegin()->first.getObj() + 1LL);
    }
    // As written, references to objects that libqpdf cannot find included.
    for (const char* key : {"/Root", "/Info", "/Encrypt"})
        if (const auto written = last.written.find(key); written != last.written.end())
            carried.entries.emplace_back(key, written->second);
    // Nor may the stream take a number that a carried entry refers to: a reference to no object
    // (an /Encrypt of 12 0 R with /Size 12, which reads as unencrypted) would come to mean the
    // stream, and an /Encrypt that is a stream makes the file unreadable.
    if (last.kind == TXrefKind::Stream)
        for (bool referred = objects > 0; referred;) {
            referred = false;
            for (const auto& [key, value] : carried.entries)
                if (ReferredNumber(value) == objects) {
                    ++objects;
                    referred = true;
                }
        }
    if (objects <= 0 || objects > 8'388'607)
        throw EStandardRefusal(TRefusal::Damaged, pdf.getFilename(),
                               {{{N_("%s has no usable /Size in its trailer")}, {NothingWritten}}});
    carried.size = static_cast<int>(objects);
    QPDFObjectHandle id = trailer.getKey("/ID");
    if (!id.isNull() && !(id.isArray() && id.getArrayNItems() == 2 &&
                          id.getArrayItem(0).isString() && id.getArrayItem(1).isString()))
        throw EStandardRefusal(TRefusal::Damaged, pdf.getFilename(),
                               {{{N_("%s has an invalid /ID in its trailer")}, {NothingWritten}}});
    if (id.isArray())
        carried.id = {id.getArrayItem(0).getStringValue(), id.getArrayItem(1).getStringValue()};
    return carried;
}
