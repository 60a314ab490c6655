/*
 * Applies a repeating XOR key, in place for bytes and on a copy for text. Encrypt puts a plain
 * sign before the result, and Decrypt looks for that sign and strips it.
 */
#include "crypto/cxxtea.h"

#include "base/error.h"

namespace corvane {

// With the key "ab", bytes 0, 1 and 2 meet "a", "b" and "a". XOR undoes itself, so a second run
// with the same key restores the data.
void CXXTEA::CryptInPlace(std::string& bytes, std::string_view key) {
    if (key.empty()) throw Error("the XOR key is empty");
    size_t position = 0;
    for (char& byte : bytes) {
        byte ^= key[position];
        if (++position == key.size()) position = 0;
    }
}

OptionalString CXXTEA::Crypt(const OptionalString& src, std::string_view key) {
    if (IsNullOrEmpty(src)) return src;
    std::string bytes = *src;
    CryptInPlace(bytes, key);
    return ToValidUtf8(bytes);
}

OptionalString CXXTEA::Decrypt(const OptionalString& src, std::string_view sign, std::string_view key) {
    // The sign was never encrypted, so the key starts right after it.
    return src && src->starts_with(sign) ? Crypt(src->substr(sign.size()), key) : src;
}

OptionalString CXXTEA::Encrypt(const OptionalString& src, const std::string& sign, std::string_view key,
                               bool force) {
    if (IsNullOrEmpty(src) || (!force && src->starts_with(sign))) return src;
    // The early return has ruled out null, so Crypt has a value to dereference here.
    return sign + *Crypt(src, key);
}

}  // namespace corvane
