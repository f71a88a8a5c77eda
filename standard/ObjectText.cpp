#include "standard/ObjectText.h"

#include <set>

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include "standard/StringCipher.h"

namespace {

void AppendText(std::string& text, QPDFObjectHandle object, const TStringCipher& cipher,
                bool inside);

void AppendEntries(std::string& text, QPDFObjectHandle object,
                   const std::map<std::string, std::string>& changes, const TStringCipher& cipher)
{
    std::set<std::string> keys = object.getKeys();
    for (const auto& [key, value] : changes)
        keys.insert(key);
    text += "<<";
    for (const std::string& key : keys) {
        text += QPDFObjectHandle::newName(key).unparse() + " ";
        const auto changed = changes.find(key);
        if (changed != changes.end())
            text += changed->second;
        else
            AppendText(text, object.getKey(key), cipher, true);
    }
    text += ">>";
}

void AppendText(std::string& text, QPDFObjectHandle object, const TStringCipher& cipher,
                bool inside)
{
    if (inside && object.isIndirect()) {
        text += std::to_string(object.getObjectID()) + " " +
                std::to_string(object.getGeneration()) + " R";
    } else if (object.isString()) {
        text +=
            cipher.Plain() ? object.unparse() : HexString(cipher.Encrypt(object.getStringValue()));
    } else if (object.isArray()) {
        text += '[';
        bool first = true;
        for (QPDFObjectHandle& item : object.aitems()) {
            if (!first)
                text += ' ';
            first = false;
            AppendText(text, item, cipher, true);
        }
        text += ']';
    } else if (object.isDictionary()) {
        AppendEntries(text, object, {}, cipher);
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

std::string ObjectText(QPDFObjectHandle object, const TStringCipher& cipher)
{
    std::string text;
    AppendText(text, object, cipher, false);
    return text;
}

std::string ChangedDictionaryText(QPDFObjectHandle object,
                                  const std::map<std::string, std::string>& changes,
                                  const TStringCipher& cipher)
{
    std::string text;
    AppendEntries(text, object, changes, cipher);
    return text;
}

std::string TextDigest(const std::string& text)
{
    const auto crypto = QPDFCryptoProvider::getImpl();
    crypto->SHA2_init(256);
    crypto->SHA2_update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto->SHA2_finalize();
    return crypto->SHA2_digest();
}
