/*
 * Tests whether the objects that a cross-reference puts in the file begin where it says, and
 * whether the one placed last can be read without running past the file's last end word.
 * LookAtObjectPlaces goes through the table once for both answers; a caller can turn a misplaced
 * object into a refusal with RefuseMisplacedObject and give the last one to
 * RefuseLastObjectReadOn. Table offsets count from the header while seeks and LastEnd count from
 * the start of the input, so `header` is added wherever the two meet.
 */
#include "standard/ObjectPlaces.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <qpdf/QPDFTokenizer.hh>

#include "files/FileFailure.h"
#include "run/FileBytes.h"
#include "standard/HeldFileSource.h"

namespace {

bool IsDelimiterOrSpace(char c)
{
    // The length 17 takes in the literal's own closing null after its 16 characters.
    return std::string_view(" \t\r\n\f\v()<>[]{}/%", 17).find(c) != std::string_view::npos ||
           c == '\0';
}

// Whether "N G obj" begins at `at`, as libqpdf reads it: its tokenizer's three tokens, but first
// the bytes of the usual form, which settle nearly every object without it.
bool BeginsAt(const std::shared_ptr<InputSource>& source, std::int64_t at, QPDFObjGen object)
{
    const std::string usual =
        std::to_string(object.getObj()) + " " + std::to_string(object.getGen()) + " obj";
    // Two ints at their longest, signs included, make a text of 27 bytes, and one more byte is
    // read to see what follows, so 40 is enough.
    char bytes[40] = {};
    source->seek(at, SEEK_SET);
    const std::size_t read = source->read(bytes, usual.size() + 1);
    // For object 12 0 the text is "12 0 obj" and nine bytes are asked for. The ninth must end the
    // word, so that "12 0 object" does not pass, or be missing because the source ends there.
    if (read >= usual.size() && usual.compare(0, usual.size(), bytes, usual.size()) == 0 &&
        (read == usual.size() || IsDelimiterOrSpace(bytes[usual.size()])))
        return true;
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    // The read above moved the source, so go back. The tokenizer also takes forms such as two
    // spaces or a line break between the numbers.
    source->seek(at, SEEK_SET);
    return IsInteger(tokenizer.readToken(source, "", true), object.getObj()) &&
           IsInteger(tokenizer.readToken(source, "", true), object.getGen()) &&
           tokenizer.readToken(source, "", true).isWord("obj");
}

// Where the last "endstream" or "endobj" of the first `size` bytes of `input` begins, as libqpdf
// finds one when it looks for the end of an object's data: the word, wherever it stands, followed
// by a space, a delimiter or the end. Read from the end back, a block at a time.
std::optional<std::int64_t> LastEnd(TExclusiveFile& input, std::int64_t size)
{
    constexpr std::int64_t Block = 64 * 1024, Overlap = 16; // more than "endstream" and one byte
    for (std::int64_t to = size; to > 0;) {
        const std::int64_t from = std::max<std::int64_t>(0, to - Block);
        const std::int64_t through = std::min(size, to + Overlap);
        const std::string bytes = BytesAt(input, from, static_cast<std::size_t>(through - from));
        std::optional<std::int64_t> found;
        for (const std::string_view word :
             {std::string_view("endstream"), std::string_view("endobj")})
            for (std::size_t at = bytes.rfind(word); at != std::string::npos;
                 at = at == 0 ? std::string::npos : bytes.rfind(word, at - 1)) {
                const std::size_t after = at + word.size();
                const std::int64_t place = from + static_cast<std::int64_t>(at);
                // A word belongs to the block it begins in. One that begins at to - 1 is still
                // read whole thanks to the overlap; one that begins at `to` or later was already
                // judged in the round before.
                if (place < to &&
                    (after == bytes.size() ? from + static_cast<std::int64_t>(after) == size
                                           : IsDelimiterOrSpace(bytes[after]))) {
                    found = std::max(found.value_or(place), place); // the later of the two words
                    break;
                }
            }
        if (found)
            return found;
        to = from;
    }
    return std::nullopt;
}

} // namespace

TObjectPlaces LookAtObjectPlaces(const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                                 TExclusiveFile& input, std::int64_t size, std::int64_t header)
{
    const std::shared_ptr<InputSource> source = std::make_shared<THeldFileSource>(input, size);
    TObjectPlaces places;
    qpdf_offset_t lastOffset = 0;
    for (const auto& [object, entry] : table) {
        // Only type 1 entries carry an offset in the file; an object inside an object stream has
        // none of its own.
        if (entry.getType() != 1 || entry.getOffset() == 0)
            continue;
        // Once one misplaced object is known the rest cost no read, but the loop goes on, because
        // `last` needs the highest offset of the whole table.
        if (!places.misplaced && !BeginsAt(source, header + entry.getOffset(), object))
            places.misplaced = object;
        if (entry.getOffset() > lastOffset) {
            lastOffset = entry.getOffset();
            places.last = object;
        }
    }
    return places;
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

std::vector<std::string> RefuseLastObjectReadOn(QPDF& pdf, TExclusiveFile& input, std::int64_t size,
                                                std::int64_t header, QPDFObjGen last,
                                                const char* damaged, const TRefusalOutcome& outcome)
{
    // Asking for the type makes libqpdf resolve the object, which brings out its warnings; the
    // answer itself is not used.
    pdf.getObject(last).getTypeCode();
    // getWarnings also empties libqpdf's list, so warnings still waiting from earlier work on
    // `pdf` are counted here too.
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    if (warnings.empty())
        return {};
    const std::optional<std::int64_t> end = LastEnd(input, size);
    const std::string name = pdf.getFilename();
    std::vector<std::string> told;
    std::string listed;
    bool past = false;
    for (const QPDFExc& warning : warnings) {
        told.push_back(LibraryReason(warning.what(), name));
        listed += "\n  " + told.back();
        // With the last end word at 5000 and a header at 0, a warning at 4990 is merely passed
        // back, while one at 5008 means the reading ran on. A file with no end word at all makes
        // any warning count as past it.
        past = past || !end || header + warning.getFilePosition() > *end;
    }
    if (past)
        throw EStandardRefusal(outcome.kind, name,
                               TRefusalReason{{{damaged}}}.With(outcome.text).With({{}, listed}));
    return told;
}
