#include "standard/ObjectText.h"

#include <charconv>
#include <iterator>

#include <qpdf/QPDFCryptoProvider.hh>

namespace {

// A text that goes straight into a digest, gathered first so that the digest takes it in large
// pieces rather than a word at a time.
class TDigestedText {
public:
    TDigestedText& operator+=(std::string_view more)
    {
        if (more.size() >= Gathered) { // a long string as libqpdf writes it goes in as it is
            Pass();
            digest_.Add(more.data(), more.size());
            return *this;
        }
        gathered_ += more;
        if (gathered_.size() >= Gathered)
            Pass();
        return *this;
    }
    TDigestedText& operator+=(char more) { return *this += std::string_view(&more, 1); }

    std::string Finish()
    {
        Pass();
        return digest_.Finish();
    }

private:
    static constexpr std::size_t Gathered = 64 * 1024;

    void Pass()
    {
        digest_.Add(gathered_.data(), gathered_.size());
        gathered_.clear();
    }

    TPiecewiseDigest digest_;
    std::string gathered_;
};

template <typename TText> void AppendText(TText& text, QPDFObjectHandle& object, bool inside);

template <typename TText>
void AppendEntries(TText& text, QPDFObjectHandle object,
                   const std::map<std::string, std::string>& changes)
{
    // Every entry as it stands, a reference whether or not it leads anywhere: the text is the same
    // read from the whole file or from the revision alone.
    std::map<std::string, QPDFObjectHandle> entries = object.getDictAsMap();
    for (auto entry = entries.begin(); entry != entries.end();)
        entry = !entry->second.isIndirect() && entry->second.isNull() ? entries.erase(entry)
                                                                      : std::next(entry);
    for (const auto& [key, value] : changes)
        entries.emplace(key, QPDFObjectHandle());
    text += "<<";
    for (auto& [key, value] : entries) {
        text += QPDFObjectHandle::newName(key).unparse();
        text += ' ';
        const auto changed = changes.find(key);
        if (changed != changes.end())
            text += changed->second;
        else
            AppendText(text, value, true);
    }
    text += ">>";
}

// "N G R", without the strings that std::to_string would make for each of a large array's items.
std::string_view ReferenceText(QPDFObjGen object, char (&room)[32])
{
    char* at = std::to_chars(room, room + 12, object.getObj()).ptr;
    *at++ = ' ';
    at = std::to_chars(at, at + 12, object.getGen()).ptr;
    *at++ = ' ';
    *at++ = 'R';
    return {room, static_cast<std::size_t>(at - room)};
}

template <typename TText> void AppendText(TText& text, QPDFObjectHandle& object, bool inside)
{
    if (inside && object.isIndirect()) {
        char room[32];
        text += ReferenceText(object.getObjGen(), room);
    } else if (object.isString()) {
        text += object.unparse();
    } else if (object.isArray()) {
        text += '[';
        // By index: libqpdf's iterator costs several times as much per item on a large array.
        const int count = object.getArrayNItems();
        for (int at = 0; at < count; ++at) {
            if (at != 0)
                text += ' ';
            QPDFObjectHandle item = object.getArrayItem(at);
            AppendText(text, item, true);
        }
        text += ']';
    } else if (object.isDictionary()) {
        AppendEntries(text, object, {});
    } else {
        text += object.unparse(); // a name, number, boolean or null
    }
}

} // namespace

std::string HexString(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string result = "<";
    result.reserve(2 * bytes.size() + 2);
    for (const char c : bytes) {
        // A plain char may be negative, which would index before the table. Byte 0xE9 gives
        // Digits[14] and Digits[9], so "E9".
        const auto b = static_cast<unsigned char>(c);
        result += Digits[b >> 4];
        result += Digits[b & 15];
    }
    return result + ">";
}

std::string ObjectDigest(QPDFObjectHandle object)
{
    TDigestedText text;
    AppendText(text, object, false);
    return text.Finish();
}

TTextPieces ChangedDictionaryText(QPDFObjectHandle object,
                                  const std::map<std::string, std::string>& changes)
{
    TTextPieces text;
    AppendEntries(text, object, changes);
    return text;
}

std::string ChangedDictionaryDigest(QPDFObjectHandle object,
                                    const std::map<std::string, std::string>& changes)
{
    TDigestedText text;
    AppendEntries(text, object, changes);
    return text.Finish();
}

TPiecewiseDigest::TPiecewiseDigest() : crypto_(QPDFCryptoProvider::getImpl())
{
    crypto_->SHA2_init(256);
}

void TPiecewiseDigest::Add(const char* data, std::size_t length)
{
    crypto_->SHA2_update(reinterpret_cast<const unsigned char*>(data), length);
}

// Ends the hash, so it is called once, after the last Add; the result is 32 raw bytes, not
// hexadecimal.
std::string TPiecewiseDigest::Finish()
{
    crypto_->SHA2_finalize();
    return crypto_->SHA2_digest();
}
