/*
 * Recognises a file that ends with one appended object and its cross-reference section, and
 * returns the position where that object starts. AppendedRevisionStart goes from cheap checks to
 * costly ones: the file's tail gives the section's offset, ReadTable or ReadStream matches the
 * section through a TReader, and libqpdf then judges the object's role and the bytes before it. A
 * mismatch gives an empty result, while a failed read or a request to stop leaves as an exception.
 * Offsets written in the file count from its header, so header is added to get a position for
 * BytesAt.
 */
#include "standard/AppendedRevision.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <qpdf/QPDF.hh>

#include "files/ExclusiveFile.h"
#include "run/FileBytes.h"
#include "run/PatchError.h"
#include "standard/HeldFileSource.h"
#include "standard/LastXref.h"
#include "standard/StandardPdf.h"
#include "standard/UnmarkedSource.h"

namespace {

// The most that the section from "xref" (or the stream's object) to the end is read for: a
// revision's own section is a few hundred bytes.
constexpr std::int64_t SectionReach = 64 * 1024;

// Reads the text of `bytes` from `at` on as the writer writes it: Literal takes exact bytes,
// Number a decimal without sign.
class TReader {
public:
    explicit TReader(std::string_view bytes) : bytes_(bytes) {}

    bool Literal(std::string_view text)
    {
        if (!ok_ || bytes_.substr(at_, text.size()) != text)
            return ok_ = false;
        at_ += text.size();
        return true;
    }
    std::int64_t Number()
    {
        const std::size_t start = at_;
        std::int64_t value = 0;
        // At most 18 digits are taken, so value stays below 10^18 and cannot overflow; a further
        // digit is left unread.
        while (ok_ && at_ < bytes_.size() && at_ - start < 18 && bytes_[at_] >= '0' &&
               bytes_[at_] <= '9')
            value = value * 10 + (bytes_[at_++] - '0');
        if (at_ == start)
            ok_ = false;
        return value;
    }
    // Takes `count` bytes as a big-endian number.
    std::int64_t BigEndian(std::int64_t count)
    {
        // Bytes 1 and 2 give 258. Running out of bytes gives 0 and marks the reader as failed.
        std::int64_t value = 0;
        for (std::int64_t i = 0; i < count && ok_; ++i) {
            if (at_ >= bytes_.size())
                return ok_ = false;
            value = (value << 8) | static_cast<unsigned char>(bytes_[at_++]);
        }
        return value;
    }
    // Moves past the next `text`.
    bool Past(std::string_view text)
    {
        const std::size_t found = ok_ ? bytes_.find(text, at_) : std::string_view::npos;
        if (found == std::string_view::npos)
            return ok_ = false;
        at_ = found + text.size();
        return true;
    }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
    bool Ok() const { return ok_; }

private:
    // A view, not a copy: the string behind it must outlive the reader.
    std::string_view bytes_;
    std::size_t at_ = 0;
    // Once false it stays false and later steps take nothing, so a caller can chain its reads and
    // test the outcome at the end.
    bool ok_ = true;
};

// The revision's one object, as its section tells it.
struct TRevised {
    // Offset and previous are kept as the section writes them, without the header's offset added.
    std::int64_t number = 0, generation = 0, offset = 0, previous = 0;
};

// The section from `xref` (an offset counted from the header) to the end, as the writer writes
// a table of one entry.
std::optional<TRevised> ReadTable(std::string_view section, std::int64_t xref)
{
    TReader read(section);
    TRevised revised;
    read.Literal("xref\n");
    revised.number = read.Number();
    read.Literal(" 1\n");
    // Leading zeros do no harm: 0000005000 gives 5000.
    revised.offset = read.Number();
    read.Literal(" ");
    revised.generation = read.Number();
    read.Literal(" n \ntrailer\n<</Size ");
    read.Number();
    read.Literal(" /Prev ");
    revised.previous = read.Number();
    // Skips whatever other keys the trailer has. The first match must also end the section, or
    // AtEnd is false.
    read.Past(">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    if (!read.AtEnd())
        return std::nullopt;
    return revised;
}

// The same for a stream of the object and itself.
std::optional<TRevised> ReadStream(std::string_view section, std::int64_t xref)
{
    TReader read(section);
    TRevised revised;
    // The stream's own number fixes later text: with 41, /Size must be 42 and /Index must end in
    // "41 1".
    const std::int64_t self = read.Number();
    read.Literal(" 0 obj\n<</Type /XRef /Size " + std::to_string(self + 1) + " /Prev ");
    revised.previous = read.Number();
    read.Past(" /Index [");
    revised.number = read.Number();
    read.Literal(" 1 " + std::to_string(self) + " 1] /W [1 ");
    const std::int64_t offsetBytes = read.Number();
    read.Literal(" ");
    const std::int64_t generationBytes = read.Number();
    read.Literal("] /Length ");
    const std::int64_t length = read.Number();
    read.Literal(">>\nstream\n");
    // There are two records, each a type byte and both fields, so widths 3 and 1 need a length of
    // 10. A width above 8 would not fit the 64-bit value.
    if (!read.Ok() || offsetBytes < 1 || offsetBytes > 8 || generationBytes < 1 ||
        generationBytes > 8 || length != 2 * (1 + offsetBytes + generationBytes))
        return std::nullopt;
    read.Literal("\1");
    revised.offset = read.BigEndian(offsetBytes);
    revised.generation = read.BigEndian(generationBytes);
    read.Literal("\1");
    // When the offset differs, the generation is not read and the reader is left short of the next
    // Literal; the result is empty either way.
    const bool selfAtXref =
        read.BigEndian(offsetBytes) == xref && read.BigEndian(generationBytes) == 0;
    read.Literal("\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    if (!selfAtXref || !read.AtEnd() || revised.number >= self)
        return std::nullopt;
    return revised;
}

// True when `object` is the catalog of the whole file, or its viewer preferences.
bool IsCatalogOrPreferences(TExclusiveFile& input, std::int64_t size, QPDFObjGen object,
                            const std::optional<std::string>& password)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processInputSource(std::make_shared<THeldFileSource>(input, size),
                           password ? password->c_str() : nullptr);
    QPDFObjectHandle root = pdf.getTrailer().getKey("/Root");
    const QPDFObjectHandle preferences = Entry(root, "/ViewerPreferences");
    // Warnings are looked at after the lookups above, because libqpdf resolves objects lazily and
    // may report trouble only then.
    return !Reconstructed(pdf.getWarnings()) &&
           (root.getObjGen() == object ||
            (preferences.isIndirect() && preferences.getObjGen() == object));
}

} // namespace

std::optional<std::int64_t> AppendedRevisionStart(TExclusiveFile& input, std::int64_t size,
                                                  const std::optional<std::string>& password)
{
    const std::int64_t header = HeaderOffset(input);
    const std::int64_t tailFrom = std::max<std::int64_t>(0, size - 64);
    // 64 bytes are enough for the longest ending accepted: 10 for the keyword line, up to 18
    // digits and 7 for the rest make 35.
    const std::string tail = BytesAt(input, tailFrom, static_cast<std::size_t>(size - tailFrom));
    const std::size_t keyword = tail.rfind("startxref\n");
    if (keyword == std::string::npos)
        return std::nullopt;
    TReader end(std::string_view(tail).substr(keyword + 10));
    const std::int64_t xref = end.Number();
    end.Literal("\n%%EOF\n");
    // Keeps the length read next between 1 and SectionReach. With the header at 10, an xref of
    // 5000 means position 5010.
    if (!end.AtEnd() || header + xref >= size || size - (header + xref) > SectionReach)
        return std::nullopt;
    const std::string section =
        BytesAt(input, header + xref, static_cast<std::size_t>(size - (header + xref)));
    std::optional<TRevised> revised =
        section.compare(0, 4, "xref") == 0 ? ReadTable(section, xref) : ReadStream(section, xref);
    // The order must be previous section, object, this section, so that the place /Prev points to
    // lies before the object.
    if (!revised || revised->offset >= xref || revised->previous >= revised->offset)
        return std::nullopt;
    // The object alone between its start and the section.
    const std::string head =
        std::to_string(revised->number) + " " + std::to_string(revised->generation) + " obj\n";
    const std::string closing = "\nendobj\n";
    if (BytesAt(input, header + revised->offset, head.size()) != head ||
        BytesAt(input, header + xref - static_cast<std::int64_t>(closing.size()), closing.size()) !=
            closing)
        return std::nullopt;
    const std::int64_t start = header + revised->offset;
    try {
        if (!IsCatalogOrPreferences(input, size,
                                    QPDFObjGen(static_cast<int>(revised->number),
                                               static_cast<int>(revised->generation)),
                                    password))
            return std::nullopt;
    } catch (const EPatchInterrupted&) {
        // Caught ahead of its base class: it carries a plain message with no Failure, so the next
        // handler would turn a request to stop into an empty result.
        throw;
    } catch (const EPatchError& failure) {
        // A failed read says nothing about the revision, so it goes on to the caller; a refusal or
        // a plain message counts as no match.
        if (failure.Failure() != nullptr && failure.Failure()->step != TFileStep::Refuse)
            throw;
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt; // libqpdf cannot read it, or it needs another password
    }
    // Passing start as the size leaves the appended object and its section out of this check.
    if (!OpensWithoutReconstruction(input, start, {}))
        return std::nullopt;
    return start;
}
