#pragma once

#include <string>

#include <qpdf/QPDFObjectHandle.hh>

class TStringCipher;

// PDF syntax for a direct object as it is written in a new revision: references stay references,
// and every string is encrypted with `cipher` and written in hexadecimal. Nothing else is
// changed; a dictionary's null entries are left out, which readers treat alike.
std::string ObjectText(QPDFObjectHandle object, const TStringCipher& cipher);

// A byte string in hexadecimal form: <...>.
std::string HexString(const std::string& bytes);
