#include "standard/ObjectText.h"

#include <iterator>

#include <qpdf/QPDFCryptoProvider.hh>

namespace {

void AppendText(TTextPieces& text, QPDFObjectHandle object, bool inside);

void AppendEntries(TTextPieces& text, QPDFObjectHandle object,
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
    for (const auto& [key, value] : entries) {
        text += QPDFObjectHandle::newName(key).unparse() + " ";
        const auto changed = changes.find(key);
        if (changed != changes.end())
            text += changed->second;
        else
            AppendText(text, value, true);
    }
    text += ">>";
}

void AppendText(TTextPieces& text, QPDFObjectHandle object, bool inside)
{
    if (inside && object.isIndirect()) {
        text += std::to_string(object.getObjectID()) + " " +
                std::to_string(object.getGeneration()) + " R";
    } else if (object.isString()) {
        text += object.unparse();
    } else if (object.isArray()) {
        text += '[';
        bool first = true;
        for (QPDFObjectHandle& item : object.aitems()) {
            if (!first)
                text += ' ';
            first = false;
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
        const auto b = static_cast<unsigned char>(c);
        result += Digits[b >> 4];
        result += Digits[b & 15];
    }
    return result + ">";
}

TTextPieces ObjectText(QPDFObjectHandle object)
{
    TTextPieces text;
    AppendText(text, object, false);
    return text;
}

TTextPieces ChangedDictionaryText(QPDFObjectHandle object,
                                  const std::map<std::string, std::string>& changes)
{
    TTextPieces text;
    AppendEntries(text, object, changes);
    return text;
}

std::string TextDigest(const std::string& text)
{
    TPiecewiseDigest digest;
    digest.Add(text.data(), text.size());
    return digest.Finish();
}

std::string TextDigest(const TTextPieces& text)
{
    TPiecewiseDigest digest;
    for (const std::string& piece : text.Pieces())
        digest.Add(piece.data(), piece.size());
    return digest.Finish();
}

TPiecewiseDigest::TPiecewiseDigest() : crypto_(QPDFCryptoProvider::getImpl())
{
    crypto_->SHA2_init(256);
}

void TPiecewiseDigest::Add(const char* data, std::size_t length)
{
    crypto_->SHA2_update(reinterpret_cast<const unsigned char*>(data), length);
}

std::string TPiecewiseDigest::Finish()
{
    crypto_->SHA2_finalize();
    return crypto_->SHA2_digest();
}
