#pragma once

#include <string>

class QPDF;

// Encrypts the strings of one object of an encrypted file, as a reader will decrypt them: with
// that object's own key, by RC4 for files below version 4 and otherwise by the method of the
// file's string filter (/StrF), AES with an initialisation vector in front that is derived from
// the key and the text, so that the same input always gives the same bytes. A file without
// encryption, or whose string filter is Identity, keeps strings as they are.
class TStringCipher {
public:
    // Strings as they are: how a reader sees them once decrypted.
    TStringCipher() = default;

    // For object `number` `generation` of `pdf`, which must be open. Raises EStandardRefusal for
    // a string method that cannot be written.
    TStringCipher(QPDF& pdf, int number, int generation);

    // True when strings are written as they are.
    bool Plain() const { return method_ == TMethod::None; }

    // The encrypted bytes of `text`.
    std::string Encrypt(const std::string& text) const;

    // The text of the encrypted `bytes`, as libqpdf decrypts a string: AES takes the first block
    // as its initialisation vector, pads a last short block with zeros, and removes padding only
    // where the last block ends with a valid one.
    std::string Decrypt(const std::string& bytes) const;

private:
    enum class TMethod { None, Rc4, Aes };
    TMethod method_ = TMethod::None;
    std::string key_;
};
