#pragma once

#include <map>
#include <memory>
#include <string>

#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "standard/Digest.h"
#include "standard/TextPieces.h"

// PDF syntax for an object's value as libqpdf reads it, for comparing what is planned with what is
// read back: the value of `object` itself even when it is indirect, while references inside it
// stay references (resolved or not), and strings as libqpdf writes them (decrypted). A dictionary's
// direct null entries are left out, which readers treat alike. Dictionary keys come in sorted
// order. The text itself is never kept: what is compared is its digest (SHA-256), made as the
// text is.
std::string ObjectDigest(QPDFObjectHandle object);

// The text of the dictionary `object` with `changes` made: each key's value replaced by the
// given text, or added. Works on the object as it stands, so the dictionary is never copied.
TTextPieces ChangedDictionaryText(QPDFObjectHandle object,
                                  const std::map<std::string, std::string>& changes);
// Its digest, as ObjectDigest makes it for the object so changed.
std::string ChangedDictionaryDigest(QPDFObjectHandle object,
                                    const std::map<std::string, std::string>& changes);

// A byte string in hexadecimal form: <...>.
std::string HexString(const std::string& bytes);

// The same digest of bytes given piece by piece, for what is read back from a file.
class TPiecewiseDigest final : public TDigest {
public:
    TPiecewiseDigest();
    void Add(const char* data, std::size_t length) override;
    std::string Finish() override; // the digest of all the pieces together

private:
    std::shared_ptr<QPDFCryptoImpl> crypto_;
};
