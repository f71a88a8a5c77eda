/*
 * Turns one object's strings into their encrypted bytes and back. The constructor settles a method
 * and a key once; Encrypt and Decrypt only pick a helper by that method and hand it the key, so
 * neither changes the object. The helpers take a new crypto object from libqpdf's provider for
 * each call and run it through init, process and finalize in that order. Without a method, both
 * directions return their input.
 */
#include "standard/StringCipher.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include "standard/StandardRefusal.h"

namespace {

using TBlock = std::array<unsigned char, QPDFCryptoImpl::rijndael_buf_size>;

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Serves both directions: RC4 combines the text with a key stream by exclusive or, so a second run
// with the same key restores it. The result is as long as the input.
std::string Rc4(const std::string& key, const std::string& text)
{
    const auto crypto = QPDFCryptoProvider::getImpl();
    std::string result(text.size(), '\0');
    crypto->RC4_init(Bytes(key), static_cast<int>(key.size()));
    crypto->RC4_process(Bytes(text), text.size(), reinterpret_cast<unsigned char*>(result.data()));
    crypto->RC4_finalize();
    return result;
}

// The initialisation vector of `text`: the MD5 digest of the object's key and the text, so that
// the same input always gives the same bytes. It tells only that two strings of one object are
// equal; without the key, nothing of the text can be guessed from it.
TBlock ChainFor(const std::string& key, const std::string& text)
{
    // ChainFor copies the whole digest into the block without checking bounds, so the two sizes
    // must agree.
    static_assert(sizeof(QPDFCryptoImpl::MD5_Digest) == std::tuple_size_v<TBlock>);
    const auto crypto = QPDFCryptoProvider::getImpl();
    crypto->MD5_init();
    crypto->MD5_update(Bytes(key), key.size());
    crypto->MD5_update(Bytes(text), text.size());
    crypto->MD5_finalize();
    QPDFCryptoImpl::MD5_Digest digest;
    crypto->MD5_digest(digest);
    TBlock chain;
    std::copy(std::begin(digest), std::end(digest), chain.begin());
    return chain;
}

// AES in CBC mode with PKCS #5 padding, the initialisation vector written first.
std::string Aes(const std::string& key, const std::string& text)
{
    const auto crypto = QPDFCryptoProvider::getImpl();
    TBlock chain = ChainFor(key, text);
    // The vector goes out unencrypted as the first 16 bytes, where AesDecrypt looks for it.
    std::string result(reinterpret_cast<const char*>(chain.data()), chain.size());

    std::string padded = text;
    // From 1 to 16, never 0: 5 bytes of text get 11 bytes of padding, while 16 bytes get a whole
    // block of 16 more. An empty text thus becomes 32 bytes, vector included.
    const std::size_t pad = chain.size() - text.size() % chain.size();
    padded.append(pad, static_cast<char>(pad));
    crypto->rijndael_init(true, Bytes(key), key.size(), true, chain.data());
    TBlock in, out;
    // The padded size is a multiple of the block size, so each copy fills `in` completely.
    for (std::size_t at = 0; at < padded.size(); at += in.size()) {
        padded.copy(reinterpret_cast<char*>(in.data()), in.size(), at);
        crypto->rijndael_process(in.data(), out.data());
        result.append(reinterpret_cast<const char*>(out.data()), out.size());
    }
    crypto->rijndael_finalize();
    return result;
}

std::string AesDecrypt(const std::string& key, const std::string& bytes)
{
    TBlock chain{}, in, out;
    if (bytes.size() <= chain.size())
        return {}; // an initialisation vector at most
    bytes.copy(reinterpret_cast<char*>(chain.data()), chain.size());
    const auto crypto = QPDFCryptoProvider::getImpl();
    crypto->rijndael_init(false, Bytes(key), key.size(), true, chain.data());
    std::string result;
    for (std::size_t at = chain.size(); at < bytes.size(); at += in.size()) {
        // Without this a short last block would keep bytes of the block before it. Of 40 bytes,
        // the block at 32 has only 8 of its own, and the other 8 must be zero.
        in.fill(0);
        bytes.copy(reinterpret_cast<char*>(in.data()), in.size(), at);
        crypto->rijndael_process(in.data(), out.data());
        std::size_t length = out.size();
        const unsigned char pad = out.back();
        // Only the last block can lose padding. The size test comes first because `out.end() -
        // pad` would point before the array for a pad above 16. A block ending in eleven bytes of
        // value 11 keeps 5; a pad of 0 matches an empty range and removes nothing.
        if (at + in.size() >= bytes.size() && pad <= out.size() &&
            std::all_of(out.end() - pad, out.end(), [pad](unsigned char b) { return b == pad; }))
            length -= pad;
        result.append(reinterpret_cast<const char*>(out.data()), length);
    }
    crypto->rijndael_finalize();
    return result;
}

} // namespace

TStringCipher::TStringCipher(QPDF& pdf, int number, int generation)
{
    int R = 0, P = 0, V = 0;
    QPDF::encryption_method_e streams{}, strings{}, files{};
    // An unencrypted file leaves the method None and the key empty, as the default constructor
    // does.
    if (!pdf.isEncrypted(R, P, V, streams, strings, files))
        return;
    // Below version 4 the string method that libqpdf reports is not consulted.
    switch (V < 4 ? QPDF::e_rc4 : strings) {
    case QPDF::e_none:
        return;
    case QPDF::e_rc4:
        method_ = TMethod::Rc4;
        break;
    case QPDF::e_aes:
    case QPDF::e_aesv3:
        method_ = TMethod::Aes;
        break;
    default:
        throw EStandardRefusal(TRefusal::Unwritable, pdf.getFilename(),
                               {{{N_("%s is encrypted with a string method that cannot be "
                                     "written")}}});
    }
    // Comes after the switch because the key depends on the method chosen there, as well as on the
    // object's number and generation.
    key_ = QPDF::compute_data_key(pdf.getEncryptionKey(), number, generation,
                                  method_ == TMethod::Aes, V, R);
}

std::string TStringCipher::Encrypt(const std::string& text) const
{
    switch (method_) {
    case TMethod::Rc4:
        return Rc4(key_, text);
    case TMethod::Aes:
        return Aes(key_, text);
    default:
        return text;
    }
}

std::string TStringCipher::Decrypt(const std::string& bytes) const
{
    switch (method_) {
    case TMethod::Rc4:
        return Rc4(key_, bytes);
    case TMethod::Aes:
        return AesDecrypt(key_, bytes);
    default:
        return bytes;
    }
}
