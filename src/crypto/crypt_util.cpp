/*
 * Keeps two global lists of sign-and-key pairs and picks the key for data by the sign at its
 * start. The byte path and the text path both walk the XOR list and then the XXTEA list, strip the
 * sign and pass the rest to the cipher. Pairs have to be registered before the data that needs
 * them is decrypted.
 */
#include "crypto/crypt_util.h"

#include "base/global.h"
#include "crypto/cxxtea.h"
#include "crypto/xxtea.h"

namespace corvane {
namespace {

// Sign and key are held both as the given text, for text input and for removal, and as bytes, for
// binary input.
struct SignAndKey {
    bool Check(std::string_view bytes) const { return bytes.starts_with(signBytes); }

    std::string sign;
    std::string signBytes;
    std::string key;
    std::string keyBytes;
};

struct SignKeys {
    std::vector<SignAndKey> xxteaSignKey;
    std::vector<SignAndKey> cxxteaSignKey;
};

SignKeys& Pairs() {
    return Global<SignKeys>();
}

// Both parts must match, and duplicates go together. No match is no error.
void Remove(std::vector<SignAndKey>& pairs, const std::string& sign, const std::string& key) {
    std::erase_if(pairs, [&](const SignAndKey& pair) { return pair.sign == sign && pair.key == key; });
}

}  // namespace

void CryptUtil::AddXXTEASignKey(const std::string& sign, const std::string& key) {
    Pairs().xxteaSignKey.push_back({sign, ToAscii(sign), key, ToAscii(key)});
}

void CryptUtil::AddCXXTSignKey(const std::string& sign, const std::string& key) {
    Pairs().cxxteaSignKey.push_back({sign, ToAscii(sign), key, ToAscii(key)});
}

// The text key stays empty, which marks the pair as one with a raw key for Decrypt.
void CryptUtil::AddCXXTSignKeyBytes(const std::string& sign, const std::string& keyBytes) {
    Pairs().cxxteaSignKey.push_back({sign, ToAscii(sign), "", keyBytes});
}

void CryptUtil::RemoveXXTEASignKey(const std::string& sign, const std::string& key) {
    Remove(Pairs().xxteaSignKey, sign, key);
}

void CryptUtil::RemoveCXXTEASignKey(const std::string& sign, const std::string& key) {
    Remove(Pairs().cxxteaSignKey, sign, key);
}

void CryptUtil::ClearXXTEASignKey() {
    Pairs().xxteaSignKey.clear();
}

void CryptUtil::ClearCXXTEASignKey() {
    Pairs().cxxteaSignKey.clear();
}

void CryptUtil::Clear() {
    ClearXXTEASignKey();
    ClearCXXTEASignKey();
}

// The first matching sign wins: with "ab" registered before "abc", data starting with "abc" goes
// to the "ab" pair.
OptionalString CryptUtil::DecryptToBytes(OptionalString bytes) {
    if (IsNullOrEmpty(bytes)) return bytes;
    for (const SignAndKey& pair : Pairs().cxxteaSignKey) {
        if (!pair.Check(*bytes)) continue;
        // The sign is erased first, so that the key's first byte meets the payload's first byte.
        CXXTEA::CryptInPlace(bytes->erase(0, pair.signBytes.size()), pair.keyBytes);
        return bytes;
    }
    for (const SignAndKey& pair : Pairs().xxteaSignKey) {
        if (pair.Check(*bytes))
            return XXTEA::Decrypt(std::string_view(*bytes).substr(pair.signBytes.size()), pair.key);
    }
    return bytes;
}

std::string CryptUtil::DecryptToText(OptionalString bytes) {
    return ToValidUtf8(DecryptToBytes(std::move(bytes)).value_or(""));
}

OptionalString CryptUtil::Decrypt(const OptionalString& text) {
    if (IsNullOrEmpty(text)) return text;
    // Text is compared with the sign as given, not with its byte form.
    for (const SignAndKey& pair : Pairs().cxxteaSignKey) {
        if (text->starts_with(pair.sign)) {
            // A pair added with raw bytes has no text key, so its bytes are used.
            return CXXTEA::Decrypt(text, pair.sign, pair.key.empty() ? pair.keyBytes : pair.key);
        }
    }
    for (const SignAndKey& pair : Pairs().xxteaSignKey) {
        if (text->starts_with(pair.sign))
            return XXTEA::DecryptToString(text->substr(pair.sign.size()), pair.key);
    }
    return text;
}

}  // namespace corvane
