#include "standard/WrittenObject.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include "standard/HeldFileSource.h"
#include "standard/ObjectText.h"
#include "standard/StandardPdf.h"
#include "standard/StandardRefusal.h"
#include "standard/StringCipher.h"

namespace {

using TToken = QPDFTokenizer::Token;

[[noreturn]] void Refuse(const std::string& name, const char* reason)
{
    throw EStandardRefusal(TRefusal::Damaged, name, {{{reason}, {NothingWritten}}});
}

// The tokens of one value after another, as libqpdf's tokenizer reads them, with the two tokens of
// look-ahead that a reference ("12 0 R") needs. Anything a reader could take in more than one way
// (a bad token, an unknown word, the end of the data) is refused.
class TWrittenTokens {
public:
    TWrittenTokens(std::shared_ptr<InputSource> source, const TStringCipher* cipher,
                   const char* refusal)
        : source_(std::move(source)), cipher_(cipher), refusal_(refusal)
    {
        NewTokenizer();
    }

    TToken Next()
    {
        if (waiting_ == 0)
            return Read();
        TToken token = std::move(ahead_[first_]);
        first_ = (first_ + 1) % ahead_.size();
        --waiting_;
        return token;
    }

    // What the next call of Next returns (`at` 0) or the one after it (1), read ahead.
    const TToken& Peek(std::size_t at)
    {
        while (waiting_ <= at) {
            ahead_[(first_ + waiting_) % ahead_.size()] = Read();
            ++waiting_;
        }
        return ahead_[(first_ + at) % ahead_.size()];
    }

    // Copies the value that `first` begins to `text`.
    void CopyValue(TToken first, TTextPieces& text)
    {
        switch (first.getType()) {
        case QPDFTokenizer::tt_integer:
            text += first.getRawValue();
            // The order of the tests matters: for "/Count 3>>" the first look finds ">>", so the
            // second never reads beyond the dictionary, where "endobj" or the end of the data
            // would be refused. For "12 0 R" both hold; in "[1 2 3]" the 2 and 3 stay queued as
            // items of their own.
            if (Peek(0).getType() == QPDFTokenizer::tt_integer && Peek(1).isWord("R")) {
                text += ' ';
                text += Next().getRawValue();
                text += " R";
                // Takes the "R" off the queue, its text being written already.
                Next();
            }
            return;
        case QPDFTokenizer::tt_real:
        case QPDFTokenizer::tt_name:
        case QPDFTokenizer::tt_null:
        case QPDFTokenizer::tt_bool:
            text += first.getRawValue();
            return;
        case QPDFTokenizer::tt_string:
            // The cipher gets the decoded bytes, since encrypting the raw form would make its
            // parentheses and backslashes part of the string. Without a cipher the raw form is
            // kept, whatever its notation.
            if (cipher_ != nullptr && !cipher_->Plain())
                text += HexString(cipher_->Encrypt(first.getValue()));
            else
                text += std::string(first.getRawValue()); // a long one as a piece of its own
            return;
        case QPDFTokenizer::tt_array_open:
            text += '[';
            // An array that is never closed ends in Read()'s refusal at the end of the data, and a
            // stray ">>" or a lone "R" in CopyValue's default case.
            for (TToken item = Next(); item.getType() != QPDFTokenizer::tt_array_close;
                 item = Next()) {
                CopyValue(std::move(item), text);
                if (Peek(0).getType() != QPDFTokenizer::tt_array_close)
                    text += ' ';
            }
            text += ']';
            return;
        case QPDFTokenizer::tt_dict_open:
            // Nested dictionaries are copied without changes, so a key of the same name deeper
            // down stays as it is.
            CopyDictionary({}, text);
            return;
        default:
            Refuse(source_->getName(), refusal_);
        }
    }

    // Copies the rest of a dictionary whose "<<" was read, with `changes` made. Strings are
    // encrypted as CopyValue does, but for a signature dictionary's /Contents (one with /Type /Sig
    // and a /ByteRange), which readers take as written, never decrypted: it stays as it is.
    void CopyDictionary(const TDictionaryChanges& changes, TTextPieces& whole)
    {
        std::set<std::string> seen;
        whole += "<<";
        // An encrypting copy holds a /Contents string back, and writes what follows it apart,
        // until the whole dictionary tells whether it is a signature's.
        std::optional<TToken> contents;
        TTextPieces after;
        bool signature = false;
        for (TToken key = Next(); key.getType() != QPDFTokenizer::tt_dict_close; key = Next()) {
            if (key.getType() != QPDFTokenizer::tt_name || !seen.insert(key.getValue()).second)
                Refuse(source_->getName(), refusal_);
            TTextPieces& text = contents ? after : whole;
            text += key.getRawValue();
            text += ' ';
            const auto replaced = changes.values.find(key.getValue());
            TToken value = Next();
            if (key.getValue() == "/Type")
                signature = value.getType() == QPDFTokenizer::tt_name && value.getValue() == "/Sig";
            if (replaced == changes.values.end() && key.getValue() == "/Contents" &&
                value.getType() == QPDFTokenizer::tt_string && cipher_ != nullptr &&
                !cipher_->Plain()) {
                contents = std::move(value);
            } else if (replaced != changes.values.end()) {
                TTextPieces dropped;
                CopyValue(std::move(value), dropped);
                text += replaced->second;
            } else if (!changes.insideKey.empty() && key.getValue() == changes.insideKey) {
                if (value.getType() == QPDFTokenizer::tt_dict_open) {
                    CopyDictionary({changes.inside, "", {}}, text);
                } else {
                    TTextPieces dropped;
                    CopyValue(std::move(value), dropped);
                    text += Added(changes.inside);
                }
            } else {
                CopyValue(std::move(value), text);
            }
        }
        if (contents) {
            if (signature && seen.count("/ByteRange") != 0)
                whole += std::string(contents->getRawValue()); // a long one as a piece of its own
            else
                whole += HexString(cipher_->Encrypt(contents->getValue()));
            for (const std::string& piece : after.Pieces())
                whole += std::string(piece);
        }
        for (const auto& [key, value] : changes.values)
            if (seen.count(key) == 0)
                whole += QPDFObjectHandle::newName(key).unparse() + " " + value;
        if (!changes.insideKey.empty() && seen.count(changes.insideKey) == 0)
            whole += QPDFObjectHandle::newName(changes.insideKey).unparse() + " " +
                     Added(changes.inside);
        whole += ">>";
    }

    // The entries `values` as a dictionary of their own.
    static std::string Added(const std::map<std::string, std::string>& values)
    {
        std::string text = "<<";
        for (const auto& [key, value] : values)
            text += QPDFObjectHandle::newName(key).unparse() + " " + value;
        return text + ">>";
    }

    [[noreturn]] void Refused() const { Refuse(source_->getName(), refusal_); }

private:
    // Passing true makes the tokenizer return a bad token instead of throwing its own exception,
    // so the caller's refusal text is used. "R" is the one word let through, for CopyValue to find
    // in a reference.
    TToken Read()
    {
        TToken token = tokenizer_->readToken(source_, "", true);
        // The tokenizer keeps its room for a token (twice its size) until it is let go.
        if (token.getRawValue().size() > 64 * 1024)
            NewTokenizer();
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_bad || type == QPDFTokenizer::tt_eof ||
            type == QPDFTokenizer::tt_brace_open || type == QPDFTokenizer::tt_brace_close ||
            (type == QPDFTokenizer::tt_word && !token.isWord("R")))
            Refuse(source_->getName(), refusal_);
        return token;
    }

    // May be called between two tokens: the reading position belongs to the source, not to the
    // tokenizer. allowEOF() has to be repeated for each new tokenizer.
    void NewTokenizer()
    {
        tokenizer_ = std::make_unique<QPDFTokenizer>();
        tokenizer_->allowEOF();
    }

    std::shared_ptr<InputSource> source_;
    const TStringCipher* cipher_;
    const char* refusal_;
    std::unique_ptr<QPDFTokenizer> tokenizer_;
    // The look-ahead, as a ring: `waiting_` tokens from `first_` on.
    std::array<TToken, 2> ahead_;
    std::size_t first_ = 0, waiting_ = 0;
};

} // namespace

TWrittenAt FindWritten(QPDF& pdf, const std::map<QPDFObjGen, QPDFXRefEntry>& table,
                       TExclusiveFile& input, std::int64_t size, std::int64_t header,
                       QPDFObjGen object, const char* refusal)
{
    const std::string name = pdf.getFilename();
    const auto entry = table.find(object);
    if (entry == table.end())
        Refuse(name, refusal);
    TWrittenAt at;
    QPDFTokenizer tokenizer;
    if (entry->second.getType() == 1) {
        at.source = std::make_shared<THeldFileSource>(input, size);
        at.source->seek(header + entry->second.getOffset(), SEEK_SET);
        const TToken number = tokenizer.readToken(at.source, "", true);
        const TToken generation = tokenizer.readToken(at.source, "", true);
        if (!IsInteger(number, object.getObj()) || !IsInteger(generation, object.getGen()) ||
            !tokenizer.readToken(at.source, "", true).isWord("obj"))
            Refuse(name, refusal);
        return at;
    }
    if (entry->second.getType() != 2)
        Refuse(name, refusal);
    // The object stream's header: pairs of object number and offset, counted from /First. Of the
    // decoded data only the object's own part is kept: from its offset to the next object's, or to
    // the end.
    QPDFObjectHandle stream = pdf.getObject(entry->second.getObjStreamNumber(), 0);
    QPDFObjectHandle first =
        stream.isStream() ? stream.getDict().getKey("/First") : QPDFObjectHandle::newNull();
    QPDFObjectHandle count =
        stream.isStream() ? stream.getDict().getKey("/N") : QPDFObjectHandle::newNull();
    const int index = entry->second.getObjStreamIndex();
    if (!first.isInteger() || !count.isInteger() || index >= count.getIntValue())
        Refuse(name, refusal);
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    const auto pairs = std::make_shared<BufferInputSource>(name, data.get());
    const auto dataSize = static_cast<long long>(data->getSize());
    long long begin = -1;
    std::vector<long long> others;
    for (long long at = 0; at < count.getIntValue(); ++at) {
        const TToken number = tokenizer.readToken(pairs, "", true);
        const TToken offset = tokenizer.readToken(pairs, "", true);
        if (!number.isInteger() || !offset.isInteger()) {
            if (at <= index)
                Refuse(name, refusal);
            break; // a header shorter than /N says: the rest is not looked at
        }
        const long long place =
            first.getIntValue() + QUtil::string_to_ll(offset.getValue().c_str());
        if (at != index)
            others.push_back(place);
        else if (IsInteger(number, object.getObj()))
            begin = place;
        else
            Refuse(name, refusal);
    }
    if (begin < 0 || begin >= dataSize)
        Refuse(name, refusal);
    long long end = dataSize;
    for (const long long place : others)
        if (place > begin && place < end)
            end = place;
    at.objectStream = std::make_shared<Buffer>(static_cast<std::size_t>(end - begin));
    std::memcpy(at.objectStream->getBuffer(), data->getBuffer() + begin,
                static_cast<std::size_t>(end - begin));
    at.packed = true;
    at.source = std::make_shared<BufferInputSource>(name, at.objectStream.get());
    return at;
}

TTextPieces WrittenDictionaryText(const TWrittenAt& at, const TDictionaryChanges& changes,
                                  const TStringCipher& cipher, const char* refusal)
{
    TWrittenTokens tokens(at.source, at.packed ? &cipher : nullptr, refusal);
    if (tokens.Next().getType() != QPDFTokenizer::tt_dict_open)
        tokens.Refused();
    TTextPieces text;
    tokens.CopyDictionary(changes, text);
    return text;
}

std::map<std::string, std::string> WrittenEntries(std::shared_ptr<InputSource> source,
                                                  const std::set<std::string>& keys,
                                                  const char* refusal)
{
    TWrittenTokens tokens(source, nullptr, refusal);
    if (tokens.Next().getType() != QPDFTokenizer::tt_dict_open)
        tokens.Refused();
    std::map<std::string, std::string> entries;
    std::set<std::string> seen;
    for (TToken key = tokens.Next(); key.getType() != QPDFTokenizer::tt_dict_close;
         key = tokens.Next()) {
        if (key.getType() != QPDFTokenizer::tt_name || !seen.insert(key.getValue()).second)
            tokens.Refused();
        TTextPieces value;
        tokens.CopyValue(tokens.Next(), value);
        if (keys.count(key.getValue()) != 0)
            entries[key.getValue()] = value.Joined();
    }
    return entries;
}
