/*
 * Reads an appended revision back, from memory or from the written output, and refuses it unless
 * it matches its plan. Both CheckPlan overloads build one source that shows the input followed by
 * the revision and hand it to CheckReadBack. TRevisionReading then goes from startxref to the
 * cross-reference section, its trailer and the revised objects, comparing digests with the plan.
 * After that CheckReadBack refuses on any libqpdf warning and asks ReadsAsAsked whether the
 * requested settings are really there. Offsets written in the file count from the header, while
 * `inputSize` and `end` count from the start of the source.
 */
#include "standard/PlanCheck.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include <qpdf/QPDFTokenizer.hh>

#include "files/ExclusiveFile.h"
#include "standard/HeldFileSource.h"
#include "standard/LastXref.h"
#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"

namespace {

// Strings of one revised object, decrypted as a reader decrypts them.
class TPlannedStrings final : public QPDFObjectHandle::StringDecrypter {
public:
    // The cipher is held by reference and must outlive this object; ReadObject uses it only while
    // the planned object is at hand.
    explicit TPlannedStrings(const TStringCipher& cipher) : cipher_(cipher) {}
    void decryptString(std::string& value) override { value = cipher_.Decrypt(value); }

private:
    const TStringCipher& cipher_;
};

struct TXrefEntry {
    // Counted from the header, as the file writes it, so header_ must be added before seeking.
    std::int64_t offset = 0;
    int generation = 0;
};

// The appended revision of `source` (the input's `inputSize` bytes, then the revision), read as a
// reader reads it from the file's end, with libqpdf's tokenizer and parser, and held against the
// plan and against the input's own last trailer. Nothing of the input is parsed but that trailer:
// every object the revision points to must be in it. Any difference raises EStandardRefusal
// (TRefusal::NoValidRevision) with the reason given to Read.
class TRevisionReading {
public:
    TRevisionReading(TExclusiveFile& input, std::int64_t inputSize,
                     std::shared_ptr<InputSource> source, std::int64_t end)
        : input_(input), source_(std::move(source)), header_(HeaderOffset(input)),
          inputSize_(inputSize), end_(end)
    {
        // Warnings stay off the error output but are still collected, for CheckReadBack to ask
        // for.
        context_.setSuppressWarnings(true);
        // The parser needs a document to tie references to, and this one is empty. A reference
        // read from the revision would be resolved in it and not in the input, so references are
        // compared as text or looked up among the revised objects.
        context_.emptyPDF();
    }

    // The revised objects as read, by number and generation, when the revision reads as `plan`
    // says; otherwise raises the refusal `notAsPlanned`.
    std::map<QPDFObjGen, QPDFObjectHandle> Read(const TStandardPlan& plan,
                                                const TRefusalReason& notAsPlanned)
    {
        // Set before anything else, since every Expect below throws this reason.
        notAsPlanned_ = notAsPlanned;
        const std::optional<std::int64_t> startxref = StartxrefOffset(source_, header_, end_);
        // The last startxref must point into the revision; one that points below inputSize_ would
        // lead to a section of the input.
        Expect(startxref && header_ + *startxref >= inputSize_);
        const std::int64_t at = header_ + *startxref;
        QPDFObjectHandle trailer = ReadSection(at);
        // Must follow ReadSection, because it holds /Size against the entries collected there, and
        // it is what sets root_. Entries are never cleared, so an instance serves for one Read.
        CheckTrailer(trailer);
        std::map<QPDFObjGen, QPDFObjectHandle> objects;
        // Equal counts, together with finding each planned number below, leave no room for an
        // entry that the plan lacks, as long as the plan names each number once.
        Expect(entries_.size() == plan.objects.size());
        for (const TPlannedObject& planned : plan.objects) {
            const auto entry = entries_.find(planned.number);
            Expect(entry != entries_.end() && entry->second.generation == planned.generation);
            QPDFObjectHandle value = ReadObject(entry->second.offset, planned);
            // The digest is made from the value with its strings decrypted, so the planned one
            // must be made from plain strings too.
            Expect(ObjectDigest(value) == planned.digest);
            objects[QPDFObjGen(planned.number, planned.generation)] = value;
        }
        return objects;
    }

    // The trailer's /Root.
    QPDFObjectHandle Root() const { return root_; }
    // libqpdf's parser context, which holds what it warned of.
    QPDF& Context() { return context_; }

private:
    void Expect(bool holds) const
    {
        if (!holds)
            throw EStandardRefusal(TRefusal::NoValidRevision, source_->getName(), notAsPlanned_);
    }

    // The last argument has a bad token returned instead of thrown, so that it fails in the
    // caller's Expect with the planned reason.
    QPDFTokenizer::Token Next() { return tokenizer_.readToken(source_, source_->getName(), true); }

    std::int64_t Integer(const QPDFTokenizer::Token& token) const
    {
        Expect(token.isInteger());
        const std::string& digits = token.getValue();
        std::int64_t value = 0;
        const auto [at, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole token must be used up and fit in 64 bits. "0000012345" gives 12345, while "+5"
        // is refused because from_chars takes no plus sign, and "-5" because it is negative.
        Expect(error == std::errc() && at == digits.data() + digits.size() && value >= 0);
        return value;
    }

    int SmallInteger(const QPDFTokenizer::Token& token) const
    {
        const std::int64_t value = Integer(token);
        Expect(value <= 0x7fffffff);
        return static_cast<int>(value);
    }

    // Parses one value from where the source stands and leaves the source after it, so that Next
    // can go on with the word that follows. A null `strings` leaves strings as they are written.
    QPDFObjectHandle Parse(QPDFObjectHandle::StringDecrypter* strings)
    {
        bool empty = false;
        QPDFObjectHandle value = QPDFObjectHandle::parse(source_, "the appended revision",
                                                         tokenizer_, empty, strings, &context_);
        // `empty` is set when no value stands there, as in an object with nothing before its
        // "endobj", which would otherwise pass for a null.
        Expect(!empty);
        return value;
    }

    // "N G obj" at `at`, where N G is `number` `generation`.
    void ObjectHeader(std::int64_t at, int number, int generation)
    {
        // An offset below inputSize_ would name an object of the input, which the revision did not
        // write.
        Expect(at >= inputSize_ && at < end_);
        source_->seek(at, SEEK_SET);
        Expect(SmallInteger(Next()) == number);
        Expect(SmallInteger(Next()) == generation);
        Expect(Next().isWord("obj"));
    }

    QPDFObjectHandle ReadObject(std::int64_t offset, const TPlannedObject& planned)
    {
        ObjectHeader(header_ + offset, planned.number, planned.generation);
        TPlannedStrings strings(planned.strings);
        QPDFObjectHandle value = Parse(planned.strings.Plain() ? nullptr : &strings);
        // The end must come right after the value, which also rules out a stream, since the next
        // word would then be "stream".
        Expect(Next().isWord("endobj"));
        return value;
    }

    void Add(int number, std::int64_t offset, int generation)
    {
        // emplace does not replace, so a number listed twice in the section is refused rather than
        // settled by order.
        Expect(entries_.emplace(number, TXrefEntry{offset, generation}).second);
    }

    // The section at `at`: its entries go to entries_; returns its dictionary.
    QPDFObjectHandle ReadSection(std::int64_t at)
    {
        source_->seek(at, SEEK_SET);
        QPDFTokenizer::Token first = Next();
        if (first.isWord("xref")) {
            // Each round takes one subsection: "5 2" is followed by rows for objects 5 and 6. Any
            // token that is neither a number nor "trailer" fails in SmallInteger, which also ends
            // the loop when the text runs out.
            for (QPDFTokenizer::Token token = Next(); !token.isWord("trailer"); token = Next()) {
                const int start = SmallInteger(token);
                const int count = SmallInteger(Next());
                for (int number = start; number - start < count; ++number) {
                    const std::int64_t offset = Integer(Next());
                    const int generation = SmallInteger(Next());
                    // Only rows in use are accepted; a free row, marked "f", is refused.
                    Expect(Next().isWord("n"));
                    Add(number, offset, generation);
                }
            }
            return Parse(nullptr);
        }
        // The section is a stream object and `first` is its number. The generation is read to
        // learn it, then ObjectHeader goes back to `at` and reads the whole header again, with its
        // range test.
        const int self = SmallInteger(first);
        ObjectHeader(at, self, SmallInteger(Next()));
        QPDFObjectHandle dictionary = Parse(nullptr);
        Expect(Next().isWord("stream"));
        char eol = 0;
        Expect(source_->read(&eol, 1) == 1);
        // "stream" must be followed by a line feed or by a carriage return and a line feed; a
        // carriage return alone is refused, as it would leave the start of the data in doubt.
        if (eol == '\r')
            Expect(source_->read(&eol, 1) == 1);
        Expect(eol == '\n');
        // The revision's stream is plain: rows of /W bytes for the numbers of /Index.
        Expect(Entry(dictionary, "/Type").isNameAndEquals("/XRef") &&
               Entry(dictionary, "/Filter").isNull() && Entry(dictionary, "/Length").isInteger());
        QPDFObjectHandle widths = dictionary.getKey("/W"), index = dictionary.getKey("/Index");
        Expect(widths.isArray() && widths.getArrayNItems() == 3 && index.isArray() &&
               index.getArrayNItems() % 2 == 0);
        int width[3] = {};
        for (int field = 0; field < 3; ++field) {
            QPDFObjectHandle item = widths.getArrayItem(field);
            // PDF lets a width of 0 stand for a default value, but that is refused here. Above 8
            // bytes a number would no longer fit in 64 bits.
            Expect(item.isInteger() && item.getIntValue() >= 1 && item.getIntValue() <= 8);
            width[field] = item.getIntValueAsInt();
        }
        const long long length = dictionary.getKey("/Length").getIntValue();
        // Tested before the string is made, so that a wrong /Length cannot ask for more memory
        // than the source has bytes left.
        Expect(length >= 0 && length <= end_ - source_->tell());
        std::string data(static_cast<std::size_t>(length), '\0');
        Expect(source_->read(data.data(), data.size()) == data.size());
        std::size_t taken = 0;
        // Takes the next `bytes` bytes as one number, highest byte first, and moves `taken` on: 01
        // 2C gives 1 * 256 + 44 = 300. The caller must first see that enough data is left.
        const auto field = [&](int bytes) {
            std::int64_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | static_cast<unsigned char>(data[taken++]);
            return value;
        };
        const std::size_t row = static_cast<std::size_t>(width[0] + width[1] + width[2]);
        // /Index holds pairs of first number and count. With /W [1 2 1] a row is 4 bytes, so
        // /Index [7 2] describes objects 7 and 8 and needs exactly 8 bytes of data.
        for (int pair = 0; pair < index.getArrayNItems(); pair += 2) {
            QPDFObjectHandle start = index.getArrayItem(pair), count = index.getArrayItem(pair + 1);
            Expect(start.isInteger() && count.isInteger() && start.getIntValue() >= 0 &&
                   count.getIntValue() >= 0 && count.getIntValue() <= 0x7fffffff);
            for (long long i = 0; i < count.getIntValue(); ++i) {
                Expect(taken + row <= data.size());
                // The three are initialized from left to right, which is the order of the fields
                // in a row.
                const std::int64_t type = field(width[0]), offset = field(width[1]),
                                   generation = field(width[2]);
                Expect(type == 1 && generation <= 0xffff);
                const long long number = start.getIntValue() + i;
                Expect(number <= 0x7fffffff);
                // The section's own row must point back to the section. It stays out of entries_,
                // whose size Read compares with the number of planned objects.
                if (number == self)
                    Expect(offset == at - header_ && generation == 0);
                else
                    Add(static_cast<int>(number), offset, static_cast<int>(generation));
            }
        }
        // Bytes left over would be rows that /Index does not account for.
        Expect(taken == data.size());
        Expect(Next().isWord("endstream"));
        return dictionary;
    }

    // The revision's trailer must lead to the input's last section and carry its /Root, /Info,
    // /Encrypt and the first string of its /ID, with a /Size past every object.
    void CheckTrailer(QPDFObjectHandle trailer)
    {
        Expect(trailer.isDictionary());
        // Searched in the input's bytes alone; in source_ the search from the end would meet the
        // revision's own startxref.
        const std::optional<std::int64_t> last = StartxrefOffset(
            std::make_shared<THeldFileSource>(input_, inputSize_), header_, inputSize_);
        Expect(last.has_value());
        // The input comes first in source_, so its offsets hold there too. The first token tells a
        // table from a stream.
        source_->seek(header_ + *last, SEEK_SET);
        QPDFTokenizer::Token first = Next();
        std::int64_t start = 0;
        QPDFObjectHandle earlier =
            SectionDictionary(context_, source_, header_ + *last,
                              first.isWord("xref") ? TXrefKind::Table : TXrefKind::Stream, start);
        Expect(earlier.isDictionary());
        QPDFObjectHandle previous = trailer.getKey("/Prev"), size = trailer.getKey("/Size");
        Expect(previous.isInteger() && previous.getIntValue() == *last);
        // Compared as text, so a reference counts by its numbers and is not followed. A key
        // missing from both trailers reads as null twice and passes.
        for (const char* key : {"/Root", "/Info", "/Encrypt"})
            Expect(trailer.getKey(key).unparse() == earlier.getKey(key).unparse());
        QPDFObjectHandle id = trailer.getKey("/ID"), earlierId = earlier.getKey("/ID");
        // The first string stays the same for the life of a file and can go into its encryption
        // key, so changing it could make an encrypted file unreadable. The second string may
        // differ, and an input without /ID asks for nothing.
        if (earlierId.isArray() && earlierId.getArrayNItems() > 0)
            Expect(id.isArray() && id.getArrayNItems() == 2 &&
                   id.getArrayItem(0).unparse() == earlierId.getArrayItem(0).unparse());
        Expect(size.isInteger() && (!earlier.getKey("/Size").isInteger() ||
                                    size.getIntValue() >= earlier.getKey("/Size").getIntValue()));
        // /Size is one more than the highest object number: with an entry for object 57 it must be
        // at least 58.
        for (const auto& [number, entry] : entries_)
            Expect(number < size.getIntValue());
        root_ = trailer.getKey("/Root");
    }

    TExclusiveFile& input_;
    std::shared_ptr<InputSource> source_;
    std::int64_t header_, inputSize_, end_;
    QPDF context_;
    QPDFTokenizer tokenizer_;
    std::map<int, TXrefEntry> entries_;
    QPDFObjectHandle root_;
    TRefusalReason notAsPlanned_;
};

} // namespace

namespace {

// /Direction /R2L, and the asked /PageLayout, where a reader finds them: in the revised catalog,
// or in revised viewer preferences. What the revision leaves alone was found so by the plan.
bool ReadsAsAsked(const std::map<QPDFObjGen, QPDFObjectHandle>& objects, QPDFObjectHandle root,
                  const TStandardOptions& options)
{
    // Gives a direct object as it is and a reference as the revised object it names. Nothing comes
    // back when the revision does not hold that object, which is a different answer from a null
    // value.
    const auto revised = [&](QPDFObjectHandle object) -> std::optional<QPDFObjectHandle> {
        if (!object.isIndirect())
            return object;
        const auto found = objects.find(object.getObjGen());
        return found == objects.end() ? std::nullopt : std::optional(found->second);
    };
    const std::optional<QPDFObjectHandle> catalog = revised(root);
    if (!catalog) // the revision holds the viewer preferences alone
        return objects.size() == 1 &&
               Entry(objects.begin()->second, "/Direction").isNameAndEquals("/R2L");
    if (!options.layout.empty() &&
        !Entry(*catalog, "/PageLayout").isNameAndEquals("/" + options.layout))
        return false;
    const std::optional<QPDFObjectHandle> preferences =
        revised(Entry(*catalog, "/ViewerPreferences"));
    // Preferences that are a reference to an unrevised object pass; ones missing from the revised
    // catalog do not, because a null is not the name /R2L.
    return !preferences || Entry(*preferences, "/Direction").isNameAndEquals("/R2L");
}

void CheckReadBack(TExclusiveFile& input, const TStandardOptions& options,
                   const TStandardPlan& plan, const std::shared_ptr<THeldFileSource>& readBack,
                   std::int64_t end)
{
    // With no planned objects there is no revision to find, and looking for its startxref would
    // only end in a refusal.
    if (plan.objects.empty())
        return;
    const TRefusalOutcome outcome{TRefusal::NoValidRevision,
                                  {{{N_("no valid revision could be made for %s (a fault of "
                                        "this tool, not of the file)")},
                                    {NothingWritten}}}};
    const TRefusalReason notAsPlanned =
        TRefusalReason{{{N_("the planned revision does not read back as planned")}}}.With(
            outcome.text);
    WithLibraryFailures(input.Name(), outcome, [&] {
        TRevisionReading reading(input, plan.inputSize, readBack, end);
        const std::map<QPDFObjGen, QPDFObjectHandle> objects = reading.Read(plan, notAsPlanned);
        // Taken after Read, as parsing is what brings them out. libqpdf can mend faulty syntax and
        // still give a value with the right digest, so even one warning refuses the revision.
        const std::vector<QPDFExc> warnings = reading.Context().getWarnings();
        if (!warnings.empty()) {
            std::string listed;
            for (const QPDFExc& warning : warnings)
                listed += "\n  " + LibraryReason(warning.what(), input.Name());
            throw EStandardRefusal(
                outcome.kind, input.Name(),
                TRefusalReason{{{N_("the planned revision reads back with warnings")}}}
                    .With(outcome.text)
                    .With({{}, listed}));
        }
        if (!ReadsAsAsked(objects, reading.Root(), options))
            throw EStandardRefusal(outcome.kind, input.Name(), notAsPlanned);
    });
}

} // namespace

// Reads the revision from the plan's own bytes, so it needs no output file.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan)
{
    CheckReadBack(input, options, plan,
                  std::make_shared<THeldFileSource>(input, plan.inputSize, plan.revision),
                  plan.inputSize + static_cast<std::int64_t>(plan.revision.size()));
}

// Reads the revision from `output`. The end is worked out from `revisionSize` instead of the
// planned text's length, so the search for startxref begins at the size the caller gives.
void CheckPlan(TExclusiveFile& input, const TStandardOptions& options, const TStandardPlan& plan,
               TExclusiveFile& output, std::int64_t revisionSize)
{
    CheckReadBack(input, options, plan,
                  std::make_shared<THeldFileSource>(input, plan.inputSize, output, revisionSize),
                  plan.inputSize + revisionSize);
}
