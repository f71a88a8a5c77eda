#include "standard/ObjectText.h"

#include "standard/StringCipher.h"

std::string HexString(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string result = "<";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        result += Digits[b >> 4];
        result += Digits[b & 15];
    }
    return result + ">";
}

std::string ObjectText(QPDFObjectHandle object, const TStringCipher& cipher)
{
    if (object.isIndirect())
        return std::to_string(object.getObjectID()) + " " + std::to_string(object.getGeneration()) +
               " R";
    if (object.isString())
        return cipher.Plain() ? object.unparse()
                              : HexString(cipher.Encrypt(object.getStringValue()));
    if (object.isArray()) {
        std::string text = "[";
        for (QPDFObjectHandle& item : object.aitems()) {
            if (text.size() > 1)
                text += ' ';
            text += ObjectText(item, cipher);
        }
        return text + "]";
    }
    if (object.isDictionary()) {
        std::string text = "<<";
        for (const std::string& key : object.getKeys())
            text += QPDFObjectHandle::newName(key).unparse() + " " +
                    ObjectText(object.getKey(key), cipher);
        return text + ">>";
    }
    return object.unparse(); // a name, number, boolean or null
}
