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
// order. A long string's text is a piece of its own, as libqpdf wrote it.
TTextPieces ObjectText(QPDFObjectHandle object);

// The text of the dictionary `object` with `changes` made: each key's value replaced by the
// given text, or added. Works on the object as it stands, so the dictionary is never copied.
TTextPieces ChangedDictionaryText(QPDFObjectHandle object,
                                  const std::map<std::string, std::string>& changes);

// A byte string in hexadecimal form: <...>.
std::string HexString(const std::string& bytes);

// A digest of `text` (SHA-256), so that a planned object can be compared with what is read back
// without keeping a second copy of it.
std::string TextDigest(const std::string& text);
std::string TextDigest(const TTextPieces& text);

// The same digest of bytes given piece by piece, for what is read back from a file.
class TPiecewiseDigest final : public TDigest {
public:
    TPiecewiseDigest();
    void Add(const char* data, std::size_t length) override;
    std::string Finish() override; // TextDigest of all the pieces together

private:
    std::shared_ptr<QPDFCryptoImpl> crypto_;
};
