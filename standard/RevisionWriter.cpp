#include "standard/RevisionWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include "run/PatchError.h"
#include "standard/ObjectText.h"

namespace {

struct TEntry {
    std::int64_t offset;
    int generation;
};
using TEntries = std::map<int, TEntry>; // by object number

// Pads with zeros on the left: 1234 at width 10 gives "0000001234". A longer value isn't cut, so
// XrefTable checks the ranges first.
std::string Padded(std::int64_t value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

// What holds the place of the update's second identifier until its bytes are known: as long as
// the identifier's text, so nothing moves when it is put in.
const std::string IdPlace = HexString(std::string(16, '\0'));

std::string TrailerEntries(const TRevisionTrailer& trailer, int size)
{
    std::string text =
        "/Size " + std::to_string(size) + " /Prev " + std::to_string(trailer.previous);
    for (const auto& [key, value] : trailer.entries)
        text += " " + key + " " + value;
    if (trailer.id)
        text += " /ID [" + HexString(trailer.id->first) + " " + IdPlace + "]";
    return text;
}

// The update's second identifier: a digest of the file's /ID and of `text`, the update.
std::string DerivedId(const std::pair<std::string, std::string>& id, const std::string& text)
{
    const auto crypto = QPDFCryptoProvider::getImpl();
    crypto->MD5_init();
    for (const std::string* part : {&id.first, &id.second, &text}) {
        // Each part's length first, so that no two ways of cutting the same bytes agree.
        const std::string length = std::to_string(part->size()) + ":";
        crypto->MD5_update(reinterpret_cast<const unsigned char*>(length.data()), length.size());
        crypto->MD5_update(reinterpret_cast<const unsigned char*>(part->data()), part->size());
    }
    crypto->MD5_finalize();
    QPDFCryptoImpl::MD5_Digest digest;
    crypto->MD5_digest(digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string XrefTable(const TEntries& entries, const TRevisionTrailer& trailer)
{
    constexpr std::int64_t Widest = 9'999'999'999;
    std::string text = "xref\n";
    // Each object gets a subsection of its own, so gaps between numbers don't matter. Object 7 at
    // offset 1234 gives "7 1", then "0000001234 00000 n " and a line feed: the 20 bytes that the
    // format fixes for an entry.
    for (const auto& [number, entry] : entries) {
        if (entry.offset > Widest)
            throw EPatchError("a cross-reference table cannot point past 10 GB");
        if (entry.generation > 65535)
            throw EPatchError("a cross-reference table cannot give object " +
                              std::to_string(number) + " its generation " +
                              std::to_string(entry.generation) + " (at most 65535)");
        text += std::to_string(number) + " 1\n" + Padded(entry.offset, 10) + " " +
                Padded(entry.generation, 5) + " n \n";
    }
    return text + "trailer\n<<" + TrailerEntries(trailer, trailer.size) + ">>\n";
}

// The fewest bytes that hold the value, at least one: 300 needs 2, since 300 >> 8 is 1 and 300 >>
// 16 is 0. The limit of 8 keeps the shift below the type's 64 bits.
int BytesFor(std::int64_t value)
{
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

void AppendBigEndian(std::string& data, std::int64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        data += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The stream is itself the last entry, at `offset`; its data is left uncompressed.
std::string XrefStream(TEntries entries, std::int64_t offset, const TRevisionTrailer& trailer)
{
    const int self = trailer.size;
    // Added before the widths are measured, because the stream lies after all the objects and so
    // has the largest offset.
    entries[self] = {offset, 0};
    int offsetBytes = 1, generationBytes = 1;
    for (const auto& [number, entry] : entries) {
        offsetBytes = std::max(offsetBytes, BytesFor(entry.offset));
        generationBytes = std::max(generationBytes, BytesFor(entry.generation));
    }
    std::string index, data;
    for (const auto& [number, entry] : entries) {
        if (!index.empty())
            index += ' ';
        index += std::to_string(number) + " 1";
        // Type 1 marks an object stored directly at an offset; the three fields match the widths
        // given in /W.
        data += '\1';
        AppendBigEndian(data, entry.offset, offsetBytes);
        AppendBigEndian(data, entry.generation, generationBytes);
    }
    // /Size is one higher than before, to cover the stream's own number. /Length leaves out the
    // line break before "endstream".
    return std::to_string(self) + " 0 obj\n<</Type /XRef " + TrailerEntries(trailer, self + 1) +
           " /Index [" + index + "] /W [1 " + std::to_string(offsetBytes) + " " +
           std::to_string(generationBytes) + "] /Length " + std::to_string(data.size()) +
           ">>\nstream\n" + data + "\nendstream\nendobj\n";
}

} // namespace

std::string WriteRevision(std::int64_t fileSize, bool endsWithLineBreak,
                          std::vector<TRevisionObject> objects, TXrefKind kind,
                          const TRevisionTrailer& trailer)
{
    std::size_t length = 1024;
    for (const TRevisionObject& object : objects)
        length += object.value.size() + 64;
    std::string text;
    text.reserve(length); // a large catalog is held once, and never copied as the text grows
    text += endsWithLineBreak ? "" : "\n";
    TEntries entries;
    for (TRevisionObject& object : objects) {
        entries[object.number] = {fileSize + static_cast<std::int64_t>(text.size()),
                                  object.generation};
        text += std::to_string(object.number) + " " + std::to_string(object.generation) + " obj\n";
        object.value.MoveInto(text);
        text += "\nendobj\n";
    }
    const std::int64_t xref = fileSize + static_cast<std::int64_t>(text.size());
    const std::size_t sectionAt = text.size();
    text +=
        kind == TXrefKind::Table ? XrefTable(entries, trailer) : XrefStream(entries, xref, trailer);
    text += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    if (trailer.id) {
        // The one place is in the section's dictionary, which comes before a stream's data.
        const std::size_t at = text.find(IdPlace, sectionAt);
        text.replace(at, IdPlace.size(), HexString(DerivedId(*trailer.id, text)));
    }
    return text;
}
